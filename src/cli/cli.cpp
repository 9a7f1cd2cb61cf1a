#include "cli/cli.h"

#include "cli/json.h"
#include "cli/options.h"
#include "common/operator.h"
#include "encoding/programming_support.h"

#include <cstdio>

namespace brevant::cli {

namespace {

std::string PacketHex(const std::vector<std::uint8_t>& packet) {
    std::string out;
    char buf[3];
    for (std::uint8_t b : packet) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        out += buf;
    }
    return out;
}

std::string CheckRequired(const CliOptions& o) {
    if (!o.mid)
        return "--mid is required";
    if (!o.brand)
        return "--brand is required";
    return {};
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            out << UsageText();
            return ExitBuilt;
        }
    CliOptions o;
    std::string error = ParseOptions(args, o);
    if (error.empty())
        error = CheckRequired(o);
    if (!error.empty()) {
        err << "brevant-cli: " << error << " (see --help)\n";
        return ExitBadOptions;
    }

    FixedQueries queries;
    queries.brand = *o.brand;
    queries.accuracy = o.accuracy.value_or(-1);
    queries.serialMid = o.serialMid.value_or(-1);
    queries.countryClass = o.countryClass.value_or(0);
    queries.countryName = o.countryName;
    queries.edition = o.edition;
    queries.testHeader = o.testHeader;

    ProgrammingRecord record;
    BeaconDetails& d = record.details;
    d.CurrentProtocol = o.protocol;
    d.CurrentNPS = static_cast<std::int16_t>(o.nps.value_or(0));
    d.CurrentLocationNPS = o.locationNps.value_or(0);
    d.CurrentProgrammingNumber = o.number.value_or("");
    d.CurrentMountingType = o.mounting;
    d.CurrentEpirbNumber = o.epirb;

    ScriptedOperator op;
    ProgrammingSupport support(record, queries, op);
    const int outcome = support.BuildMessage(*o.mid, *o.brand, o.s1, o.s2);

    std::vector<std::string> messages;
    for (const auto& m : op.shown)
        messages.push_back(m.text);

    json::Object result;
    result.add("outcome", json::Number(outcome))
        .add("family", json::Number(support.GetBeaconFamily()))
        .add("protocol_code", json::Number(support.GetProtocolCode()))
        .add("protocol", json::String(support.GetProtocolDescription()))
        .add("message_length", json::Number(support.GetMessageLength()))
        .add("beacon_id", json::String(support.GetBeaconId()))
        .add("message_hex", json::String(support.GetMessageHex()))
        .add("packet_hex", json::String(PacketHex(support.GetPacket())))
        .add("packet_bits", json::String(support.GetPacketBits()))
        .add("verify", json::Bool(support.VerifyPacket()))
        .add("messages", json::StringArray(messages));
    out << result.str() << "\n";
    return outcome == Built || outcome == BuiltWithSerialProtocolMID ? ExitBuilt : ExitRefused;
}

} // namespace brevant::cli
