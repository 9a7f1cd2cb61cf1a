#include "t001_reader.h"

#include <algorithm>
#include <map>

namespace t001 {

namespace {
// ITA2 as telegraph tables print it (bit 5 first): letters, then the figures the beacon uses.
const std::map<std::string, char> kLetters = {
    {"00001", 'E'}, {"00011", 'A'}, {"00100", ' '}, {"00101", 'S'}, {"00110", 'I'}, {"00111", 'U'}, {"01001", 'D'},
    {"01010", 'R'}, {"01011", 'J'}, {"01100", 'N'}, {"01101", 'F'}, {"01110", 'C'}, {"01111", 'K'}, {"10000", 'T'},
    {"10001", 'Z'}, {"10010", 'L'}, {"10011", 'W'}, {"10100", 'H'}, {"10101", 'Y'}, {"10110", 'P'}, {"10111", 'Q'},
    {"11000", 'O'}, {"11001", 'B'}, {"11010", 'G'}, {"11100", 'M'}, {"11101", 'X'}, {"11110", 'V'}};
const std::map<std::string, char> kFigures = {{"00001", '3'}, {"00011", '-'}, {"00110", '8'}, {"00111", '7'},
                                              {"01010", '4'}, {"10000", '5'}, {"10011", '2'}, {"10101", '6'},
                                              {"10110", '0'}, {"10111", '1'}, {"11000", '9'}, {"11101", '/'}};
} // namespace

char Baudot(const std::string& six) {
    if (six.size() != 6)
        return '?';
    std::string ita2 = six.substr(1);
    std::reverse(ita2.begin(), ita2.end());
    const auto& table = six[0] == '1' ? kLetters : kFigures;
    auto it = table.find(ita2);
    if (six[0] == '1' && ita2 == "00100")
        return ' ';
    return it == table.end() ? '?' : it->second;
}

long Field(const std::string& bits, int first, int last) {
    long v = 0;
    for (int i = first; i <= last; ++i)
        v = v * 2 + (bits.at(static_cast<std::size_t>(i - 1)) == '1');
    return v;
}

static std::string Sub(const std::string& bits, int first, int last) {
    return bits.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

Decoded Read(const std::string& bits) {
    Decoded d;
    d.formatFlag = bits.at(24) == '1';
    d.protocolFlag = bits.at(25) == '1';
    d.countryCode = static_cast<int>(Field(bits, 27, 36));
    if (d.protocolFlag == 1) {
        d.userProtocol = Sub(bits, 37, 39);
        d.auxDevice = Sub(bits, 84, 85);
        if (d.userProtocol == "010") { // maritime: six Baudot characters, then the beacon number
            for (int i = 40; i < 76; i += 6)
                d.identity += Baudot(Sub(bits, i, i + 5));
            d.beaconNumber = std::string(1, Baudot(Sub(bits, 76, 81)));
        } else if (d.userProtocol == "110") { // radio call sign: 4 Baudot, 3 BCD digits
            for (int i = 40; i < 64; i += 6)
                d.identity += Baudot(Sub(bits, i, i + 5));
            for (int i = 64; i < 76; i += 4)
                d.identity += static_cast<char>('0' + Field(bits, i, i + 3));
            d.beaconNumber = std::string(1, Baudot(Sub(bits, 76, 81)));
        } else if (d.userProtocol == "011") { // serial user protocol
            d.beaconType = Sub(bits, 40, 42);
            d.typeApprovalFlag = bits.at(42) == '1';
            d.serial = Field(bits, 44, 63);
            d.typeApproval = Field(bits, 74, 83);
        }
        if (bits.size() >= 132)
            d.defaultPosition = Sub(bits, 107, 132) == "1"
                                                       "011111110000"
                                                       "0111111110000";
    } else {
        d.locationProtocol = Sub(bits, 37, 40);
        if (d.locationProtocol == "0010") { // standard location, EPIRB with MMSI
            d.identity = std::to_string(Field(bits, 41, 60));
            d.beaconNumber = std::to_string(Field(bits, 61, 64));
        } else if (d.locationProtocol == "0110") { // standard location, EPIRB serial
            d.typeApproval = Field(bits, 41, 50);
            d.serial = Field(bits, 51, 64);
        } else if (d.locationProtocol == "1010") { // national location, EPIRB
            d.serial = Field(bits, 41, 58);
            d.defaultPosition = Sub(bits, 59, 85) == "0111111100000"
                                                     "01111111100000";
        }
        if (d.locationProtocol == "0010" || d.locationProtocol == "0110")
            d.defaultPosition = Sub(bits, 65, 85) == "0111111111"
                                                     "01111111111";
    }
    return d;
}

} // namespace t001
