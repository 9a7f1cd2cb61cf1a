#include "breakdown/program_summary.h"

#include "encoding/bits.h"
#include "encoding/programming_support.h"

namespace brevant {

namespace {

BreakdownLine Line(const char* label, std::string value) {
    return BreakdownLine{BreakdownKind::Field, label, std::move(value)};
}

} // namespace

int ResolveRegistrationMID(const ProgrammingSupport& support, int mid) {
    if (mid == 0 || support.IsFlagValidForProtocol(mid))
        return mid;
    return support.GetSerialProtocolMID(mid);
}

std::string MountingSummaryText(int mountingCode) {
    switch (mountingCode) {
    case 0:
        return "Auto (Float Free Housing)";
    case 1:
        return "Manual (Wall Bracket)";
    case 2:
        return "Cased (Non Float Free Housing)";
    default:
        return {};
    }
}

std::vector<BreakdownLine> SummaryLines(const SummaryInputs& in) {
    const bool knownMounting = in.mounting >= 0 && in.mounting <= 2;
    const bool shortCallSign = IsShortCallSign(in.programmingNumber);

    std::string protocolText;
    if (in.family == Petrel) {
        switch (in.protocol) {
        case 0:
            switch (in.nps) {
            case 0:
                protocolText = "Serialised Protocol (Default Cospas/Sarsat)";
                break;
            case 1:
                protocolText = "Serialised Protocol (UK MPT1259)";
                break;
            case 2:
                protocolText = "Serialised Protocol (US RTCM 4-97/SC110-STD)";
                break;
            case 3:
                protocolText = "Serialised Protocol (CANADA TP4522)";
                break;
            default:
                return {};
            }
            break;
        case 1:
            protocolText = "Maritime User Protocol (MMSI)";
            break;
        case 2:
            protocolText = shortCallSign ? "Maritime User Protocol (Radio Call Sign)" : "Radio Call Sign User Protocol";
            break;
        default:
            return {};
        }
    } else if (in.family == Fulmar) {
        switch (in.protocol) {
        case 0:
            if (in.locationNps != 0 && in.locationNps != 1 && in.locationNps != 2 && in.locationNps != 63)
                return {};
            protocolText = "Serialised " + in.locationCaption;
            break;
        case 1:
            protocolText = "Maritime MMSI " + in.locationCaption;
            break;
        case 2:
            protocolText = (shortCallSign ? "Maritime Radio Call Sign " : "Radio Call Sign ") + in.locationCaption;
            break;
        default:
            return {};
        }
    } else {
        return {};
    }

    std::vector<BreakdownLine> lines;
    lines.push_back(Line("Registration Country : ", std::to_string(in.registrationMid) + ", " + in.countryName));
    lines.push_back(Line("Programmed Protocol : ", protocolText));
    lines.push_back(Line("Epirb Type : ", in.brandText));
    lines.push_back(Line("Mounting : ", MountingSummaryText(in.mounting)));
    switch (in.protocol) {
    case 0:
        if (in.family == Petrel && in.nps == 0 && knownMounting) {
            lines.push_back(Line("Type Approval Certificate : ", "Programmed"));
            lines.push_back(Line("Certificate Number : ", "106"));
        }
        if (in.family == Fulmar && in.locationNps == 0 && knownMounting)
            lines.push_back(Line("Certificate Number : ", "119"));
        lines.push_back(Line("Programmed Serial Number : ", in.programmingNumber));
        break;
    case 1:
        lines.push_back(Line("Programmed MMSI : ", in.programmingNumber));
        lines.push_back(Line("Vessel's Epirb Number : ", in.epirbNumberText));
        break;
    default:
        lines.push_back(Line("Programmed Call Sign : ", in.programmingNumber));
        lines.push_back(Line("Vessel's Epirb Number : ", in.epirbNumberText));
        break;
    }
    return lines;
}

std::vector<BreakdownLine> ProgramSummary(const SummaryInputs& in) {
    std::vector<BreakdownLine> lines;
    lines.push_back(BreakdownLine{BreakdownKind::Heading, {}, kSummaryHeading});
    lines.push_back(BreakdownLine{});
    for (auto& line : SummaryLines(in))
        lines.push_back(std::move(line));
    lines.push_back(Line(kProgrammedIdentifierLabel, in.beaconId));
    lines.push_back(Line(kProgrammedMessageLabel, in.messageHex));
    lines.push_back(BreakdownLine{});
    return lines;
}

} // namespace brevant
