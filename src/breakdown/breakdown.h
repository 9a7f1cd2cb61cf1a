#pragma once
// The programming breakdown: the pen packet taken apart field by field, as the operator sees it
// before programming. The walk follows the layout the current selection implies; nothing in the
// data chooses the layout, and nothing is checked or recomputed. Bits the walk does not account
// for are shown as unknown data, and a walk that runs out of data ends with an error line.

#include "encoding/programming_record.h"

#include <cstddef>
#include <string>
#include <vector>

namespace brevant {

enum class BreakdownKind { Heading, Blank, Field, Unknown, Error };

// One line of the breakdown. Field and Unknown lines have a label (ending in " : ") and a value;
// Heading and Error lines carry their text in value; Blank lines carry nothing.
struct BreakdownLine {
    BreakdownKind kind = BreakdownKind::Blank;
    std::string label;
    std::string value;

    bool operator==(const BreakdownLine& other) const {
        return kind == other.kind && label == other.label && value == other.value;
    }
    bool operator!=(const BreakdownLine& other) const { return !(*this == other); }
};

// The protocol selection in force when the breakdown is drawn.
struct BreakdownSelection {
    int family = NoFamily;      // GetBeaconFamily: 1 Petrel, 2 Fulmar, anything else no fields
    int protocol = -1;          // CurrentProtocol: 0 serial, 1 MMSI, 2 radio call sign
    int nps = -1;               // CurrentNPS (Petrel serial): 0 C/S, 1 UK, 2 US, 3 Canada
    int locationNps = -1;       // CurrentLocationNPS (Fulmar serial): 0/63 standard/user, 1/2 national
    int accuracy = -1;          // GetIntegerAccuracy (Fulmar): 0 standard, 2 user, 3 standard short
    bool shortCallSign = false; // IsShortCallSign of CurrentProgrammingNumber
};

// The selection of a record: its details with the family and accuracy the main form answers.
BreakdownSelection SelectionOf(const BeaconDetails& details, int family, int accuracy);

inline constexpr const char* kBreakdownHeading = "Programming Information Breakdown Extracted From Serial Data Output";
inline constexpr const char* kBreakdownEndOfData = "<Error : Unexpected End Of Data>";

// The breakdown of packet bits (one "0"/"1" character per bit, as GetPacketBits gives them).
// Any text is accepted; characters other than "0" and "1" read as whatever the conversions make
// of them. Pure: no side effects, same answer on every call.
std::vector<BreakdownLine> DecodeBreakdown(const std::string& packetBits, const BreakdownSelection& selection);

// The next count characters from the 1-based cursor, moving the cursor past them. Where fewer
// remain it returns those (possibly none) and leaves the cursor one past the end.
std::string NextBits(const std::string& packetBits, std::size_t& cursor, int count);

// " (Automatic)" for "010" and "0100", " (Manual)" for "100" and "1000", else " (Unknown)".
std::string ActivationTypeText(const std::string& bits);

// "Heading", "Blank", "Field", "Unknown" or "Error".
const char* BreakdownKindName(BreakdownKind kind);

} // namespace brevant
