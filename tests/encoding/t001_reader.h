#pragma once
// A small reader of 406 MHz beacon messages written for the tests from the beacon standard's
// field tables, sharing no code with the encoders, to decode what they encode.

#include <string>

namespace t001 {

struct Decoded {
    int formatFlag = -1;
    int protocolFlag = -1;
    int countryCode = -1;
    std::string userProtocol;     // bits 37-39 of a user protocol
    std::string locationProtocol; // bits 37-40 of a standard/national location protocol
    std::string identity;         // Baudot/BCD characters, or decimal numbers
    std::string beaconNumber;     // specific beacon character or number
    std::string beaconType;       // serial: bits 40-42
    int typeApprovalFlag = -1;
    long serial = -1;
    long typeApproval = -1;
    std::string auxDevice; // bits 84-85 of user protocols
    bool defaultPosition = false;
};

// bits: the message text of "0"/"1", bit 1 first (112 or 144 characters).
Decoded Read(const std::string& bits);
// The 6-bit modified-Baudot character, built from the ITA2 table; '?' when unknown.
char Baudot(const std::string& six);
long Field(const std::string& bits, int first, int last);

} // namespace t001
