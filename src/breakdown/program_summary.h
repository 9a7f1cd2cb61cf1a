#pragma once
// What the programming information window tells the operator before a beacon is programmed:
// the summary of the details that go into the beacon (country, protocol, type, mounting,
// identity), then the identifier and the message. Built afresh from the current selection each
// time the window is drawn, as a list of lines the window prints with the breakdown's styles.

#include "breakdown/breakdown.h"

#include <string>
#include <vector>

namespace brevant {

class ProgrammingSupport;

inline constexpr const char* kSummaryHeading = "The Epirb Will Be Programmed With The Following Information";
inline constexpr const char* kProgrammedIdentifierLabel = "Programmed Identifier : ";
inline constexpr const char* kProgrammedMessageLabel = "Programmed Message : ";

// Everything the summary reads, taken from the record, the main form and the register.
struct SummaryInputs {
    int family = NoFamily;         // GetBeaconFamily
    int protocol = -1;             // CurrentProtocol
    int nps = -1;                  // CurrentNPS
    int locationNps = -1;          // CurrentLocationNPS
    int mounting = -1;             // CurrentMountingType
    std::string programmingNumber; // CurrentProgrammingNumber
    int registrationMid = 0;       // ResolveRegistrationMID of the selected flag's MID
    std::string countryName;       // the register's name of registrationMid
    std::string brandText;         // the selected entry of the brand list
    std::string epirbNumberText;   // the vessel's beacon number field as typed
    std::string locationCaption;   // GetLocationProtocolCaption, long form
    std::string beaconId;          // GetBeaconId
    std::string messageHex;        // GetMessageHex
};

// What the information window reads from the programming record, the main form and the
// register, each time it is drawn (the packet bits once, when it loads).
class ProgramInfoSource {
public:
    virtual ~ProgramInfoSource() = default;
    virtual SummaryInputs summaryInputs() const = 0;
    virtual BreakdownSelection breakdownSelection() const = 0;
    virtual std::string packetBits() const = 0; // GetPacketBits of the selected family
};

// The MID the beacon is registered under: the MID itself when it is 0 or the flag may be used
// with the chosen identity protocol, otherwise the MID to be used with the serial protocol.
int ResolveRegistrationMID(const ProgrammingSupport& support, int mid);

// The mounting as the summary names it; empty for a code other than 0, 1 and 2.
std::string MountingSummaryText(int mountingCode);

// The summary lines of the selection (Field lines: label and value), without the heading and
// the identifier and message lines. Empty for a selection that has no summary.
std::vector<BreakdownLine> SummaryLines(const SummaryInputs& in);

// The whole upper display: heading, blank line, summary lines, identifier, message, blank line.
std::vector<BreakdownLine> ProgramSummary(const SummaryInputs& in);

} // namespace brevant
