#include "encoding/bits.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

using namespace brevant;

namespace {

struct Reported {
    std::vector<std::pair<int, std::string>> reports;
    ConversionErrorReporter reporter() {
        return [this](int code, const std::string& text) { reports.emplace_back(code, text); };
    }
};

// Remainder of a polynomial division over GF(2), written out long-hand: an independent check of
// the shift-register BCH routine.
std::string PolynomialRemainder(std::string dividend, const std::string& generator) {
    for (std::size_t i = 0; i + generator.size() <= dividend.size(); ++i)
        if (dividend[i] == '1')
            for (std::size_t k = 0; k < generator.size(); ++k)
                dividend[i + k] = dividend[i + k] == generator[k] ? '0' : '1';
    return dividend.substr(dividend.size() - (generator.size() - 1));
}

} // namespace

TEST(Bits, NumberToBitsKeepsWidthAndDropsTheTopBitOnly) {
    const struct {
        long long value;
        int width;
        const char* bits;
    } rows[] = {
        {5, 4, "0101"},
        {0, 10, "0000000000"},
        {20, 4, "0100"},
        {232, 10, "0011101000"},
        {-7, 6, "000000"},
        {106, 10, "0001101010"},
        {1048575, 20, "11111111111111111111"},
        {15, 4, "1111"},
        {31, 4, "1111"},
        {0, 0, ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(NumberToBits(r.value, r.width), r.bits) << r.value << " in " << r.width;
}

TEST(Bits, BitsToNumberReadsOnlyOnesAsSetBits) {
    EXPECT_EQ(BitsToNumber(""), 0);
    EXPECT_EQ(BitsToNumber("x1"), 1);
    EXPECT_EQ(BitsToNumber("0011101000"), 232);
    EXPECT_EQ(BitsToDecimal("0000"), "0");
    EXPECT_EQ(BitsToDecimal("1100"), "12");
    EXPECT_EQ(BitsToNumber(std::string(200, '1')), BitsToNumber(std::string(63, '1'))) << "long texts never overflow";
}

TEST(Bits, WriteBitsStaysInsideTheArray) {
    BitArray a(8);
    WriteBits(a, 6, "1x11111");
    EXPECT_EQ(a.bits(1, 8), "00000101");
    WriteBits(a, -2, "1111");
    EXPECT_EQ(a.bits(1, 8), "10000101");
    WriteField(a, 2, 2, "111111");
    EXPECT_EQ(a.bits(1, 8), "11100101");
}

TEST(Bits, HexOfArrayHandsTheFinalNibbleAlone) {
    BitArray a(16);
    WriteBits(a, 1, "1010010111110000");
    EXPECT_EQ(BitsToHex(a, 1, 16, " "), "A5 F0 ");
    EXPECT_EQ(BitsToHex(a, 1, 12, ""), "A5F");
    EXPECT_EQ(BitsToHexDigits("10100101111", 1, 12, "h"), "A5h") << "an incomplete last group gives no digit";
    EXPECT_EQ(NibbleToHexChar("1111"), "F");
    EXPECT_EQ(NibbleToHexChar("11x1"), "");
    EXPECT_EQ(NibbleToHexChar("111"), "");
    EXPECT_EQ(AsciiBitsToHexChar("01000110"), "F");
    EXPECT_EQ(AsciiBitsToHexChar("00111001"), "9");
    EXPECT_EQ(AsciiBitsToHexChar("01000111"), "");
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(HexDigitValue(HexDigitCode(n)), n);
    EXPECT_EQ(HexDigitCode(16), 0);
    EXPECT_EQ(HexDigitCode(-1), 0);
    EXPECT_EQ(HexDigitValue('a'), 0);
}

TEST(Bits, CharacterClassesAreCaseSensitive) {
    EXPECT_TRUE(IsBaudotLetter('/'));
    EXPECT_TRUE(IsBaudotLetter(' '));
    EXPECT_FALSE(IsBaudotLetter('7'));
    EXPECT_FALSE(IsBaudotChar('a'));
    EXPECT_FALSE(IsBaudotChar('.'));
    EXPECT_TRUE(IsBaudotChar('7'));
    EXPECT_TRUE(IsCallSignForm("ABCD123"));
    EXPECT_FALSE(IsCallSignForm("ABCD12X"));
    EXPECT_FALSE(IsCallSignForm("ABCD1 3"));
    EXPECT_TRUE(IsCallSignForm("ABC"));
    EXPECT_TRUE(IsCallSignForm("ABCDEFGH"));
    EXPECT_TRUE(IsShortCallSign("ABCDEF"));
    EXPECT_FALSE(IsShortCallSign("ABCDEFG"));
}

TEST(Bits, BaudotCodesRoundTripForEveryCharacter) {
    const std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXYZ -/0123456789";
    std::vector<std::string> seen;
    for (char c : all) {
        const std::string code = CharToBaudot(std::string(1, c));
        ASSERT_EQ(code.size(), 6u) << c;
        EXPECT_EQ(code[0] == '1', (c >= 'A' && c <= 'Z') || c == ' ') << "letters and space start with 1, figures with 0: " << c;
        EXPECT_EQ(BaudotToChar(code), std::string(1, c));
        for (const auto& s : seen)
            EXPECT_NE(s, code) << c;
        seen.push_back(code);
    }
    EXPECT_EQ(BaudotToChar("000000"), "");
    EXPECT_EQ(BaudotToText("1"), "5");
    EXPECT_EQ(BaudotToText("111000110011"), "AB");
}

TEST(Bits, TextToBaudotPadsOnTheLeftAndSkipsForeignCharacters) {
    EXPECT_EQ(TextToBaudot("AB", 4, false), "100100100100111000110011");
    EXPECT_EQ(TextToBaudot("AB", 3, true), "111000110011100100");
    EXPECT_EQ(TextToBaudot("a1", 2, false), "011101");
    EXPECT_EQ(TextToBaudot("ABCDEFGH", 2, false).size(), 48u) << "a longer text is not cut";
}

TEST(Bits, ConversionsReportTheirFaultsAndCarryOn) {
    Reported r;
    EXPECT_EQ(CharToBaudot("", r.reporter()), "");
    EXPECT_EQ(CharToBaudot("a", r.reporter()), "");
    EXPECT_EQ(CharToBCD("", r.reporter()), "");
    EXPECT_EQ(CharToBCD("12", r.reporter()), "");
    EXPECT_EQ(DigitsToBCD("", r.reporter()), "");
    EXPECT_EQ(DigitsToBCD("1X2", r.reporter()), "00010010");
    const std::vector<std::pair<int, std::string>> expected{
        {51001, "An empty string has been passed to the Baudot conversion routine !"},
        {51000, "An invalid Baudot character has been found scanning an internally generated string !"},
        {51101, "An empty string has been passed to the BCD conversion routine !"},
        {51100, "An invalid BCD character has been found scanning an internally generated string !"},
        {51101, "An empty string has been passed to the BCD string conversion routine!"},
        {51100, "An invalid BCD character has been found scanning an internally generated string !"},
    };
    EXPECT_EQ(r.reports, expected);
    EXPECT_EQ(DigitsToBCD("1 2"), "000110100010");
}

TEST(Bits, DecimalValueReadsTheLeadingNumber) {
    EXPECT_EQ(DecimalValue(""), 0);
    EXPECT_EQ(DecimalValue("  123abc"), 123);
    EXPECT_EQ(DecimalValue("x12"), 0);
    EXPECT_GT(DecimalValue(std::string(400, '9')), 0) << "saturates, never overflows";
}

TEST(Bch, KnownRows) {
    BitArray m(144);
    EXPECT_EQ(ComputeBCH1(m), std::string(21, '0'));
    EXPECT_EQ(ComputeBCH2(m), std::string(12, '0'));
    m.set(85, 1);
    EXPECT_EQ(ComputeBCH1(m), "001101101100111100011");
    m.clear();
    m.set(25, 1);
    EXPECT_EQ(ComputeBCH1(m), "011111110001010001100");
    m.clear();
    m.set(132, 1);
    EXPECT_EQ(ComputeBCH2(m), "010100111001");
}

TEST(Bch, EveryCodewordIsDivisibleByItsGenerator) {
    std::mt19937 rng(406);
    for (int round = 0; round < 300; ++round) {
        std::string d1, d2;
        for (int i = 0; i < 61; ++i)
            d1 += rng() & 1 ? '1' : '0';
        for (int i = 0; i < 26; ++i)
            d2 += rng() & 1 ? '1' : '0';
        const std::string c1 = ComputeBCH(d1, kBch1Generator);
        const std::string c2 = ComputeBCH(d2, kBch2Generator);
        EXPECT_EQ(PolynomialRemainder(d1 + c1, kBch1Generator), std::string(21, '0')) << d1;
        EXPECT_EQ(PolynomialRemainder(d2 + c2, kBch2Generator), std::string(12, '0')) << d2;
        EXPECT_EQ(c1, PolynomialRemainder(d1 + std::string(21, '0'), kBch1Generator));
    }
}
