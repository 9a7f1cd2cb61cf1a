#include "entry/contacts.h"
#include "entry/national.h"
#include "entry/register_queries.h"

#include <gtest/gtest.h>

using namespace brevant;

namespace {

CountryRegister Loaded(const std::string& text) {
    CountryRegister reg;
    ScriptedOperator op;
    EXPECT_FALSE(LoadCountryRegisterText(reg, text, nullptr, 0, op));
    return reg;
}

} // namespace

TEST(National, AccessorsReadTheOptionBits) {
    // 0x0410FE08: serialised only, selector 63, class 2. 0x028402C7: selector 1, class 1.
    const CountryRegister reg = Loaded("\"Canada\",\"CAN\",316,63,68222472\n\"Norway\",\"NOR\",257,7,42205895\n"
                                       "\"United Kingdom\",\"GBR\",232,31,44302463\n\"USA\",\"USA\",366,47,77856895\n");
    struct Case {
        int mid;
        int nps;
        bool nationalSerialised;
        int locationNps;
        bool serialisedOnly;
        int countryClass;
    };
    const Case cases[] = {
        {316, 3, true, 63, true, 2},  {257, 0, false, 1, false, 1}, {232, 1, true, 0, false, 1},
        {366, 2, true, 0, false, 2},  {0, 1, true, 63, true, 1}, // the unprogrammed entry
        {555, 0, false, 0, false, 0},                            // no country
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetCountryNPS(reg, c.mid), c.nps) << c.mid;
        EXPECT_EQ(IsNationalSerialised(reg, c.mid), c.nationalSerialised) << c.mid;
        EXPECT_EQ(GetCountryLocationNPS(reg, c.mid), c.locationNps) << c.mid;
        EXPECT_EQ(IsSerialisedOnly(reg, c.mid), c.serialisedOnly) << c.mid;
        EXPECT_EQ(GetCountryClass(reg, c.mid), c.countryClass) << c.mid;
    }
    EXPECT_TRUE(HasProtocolOption(0x80, 0x80));
    EXPECT_FALSE(HasProtocolOption(0x7F, 0x80));
    // The class bits of a word with bit 31 set.
    EXPECT_EQ(CountryClassOf(static_cast<std::int32_t>(0xE6000000u)), 3);
}

TEST(National, FixedAccuracy) {
    const std::pair<int, std::pair<const char*, int>> cases[] = {
        {63, {"User (±3.7km)", 2}},    {1, {"Standard (± 60m)", 0}},  {2, {"Standard (± 60m)", 0}},
        {0, {"Standard (± 60m)", -1}}, {5, {"Standard (± 60m)", -1}},
    };
    for (const auto& c : cases) {
        const std::int32_t word = (c.first << 9) | 0x8000;
        EXPECT_EQ(FixedAccuracyCaption(word), c.second.first) << c.first;
        EXPECT_EQ(FixedAccuracyCode(word), c.second.second) << c.first;
    }
}

TEST(National, SerialNumberLimits) {
    struct Case {
        int brand;
        int protocol;
        int selector;
        int minimum;
        int maximum;
    };
    const Case cases[] = {
        {5, 3, 0, 0, 1048575}, {5, 4, 0, 0, 16383},    {6, 5, 0, 0, 16383},   {7, 7, 1, 1, 262143},
        {7, 7, 2, 0, 262143},  {7, 7, 63, 0, 1048575}, {5, 0, 0, 1, 1048575}, {5, 1, 0, 1, 1048575},
        {1, 4, 0, 1, 1048575}, {-1, 5, 0, 1, 1048575}, {8, 4, 0, 1, 1048575},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetCSSerialMinimum(c.brand, c.protocol, c.selector), c.minimum)
            << c.brand << "/" << c.protocol << "/" << c.selector;
        EXPECT_EQ(GetCSSerialMaximum(c.brand, c.protocol, c.selector), c.maximum)
            << c.brand << "/" << c.protocol << "/" << c.selector;
    }
}

TEST(Contacts, ReferencesAndCycles) {
    const IniDocument contacts("[ADDRESS]\n"
                               "232=UK Registry|Falmouth|United Kingdom\n"
                               "901=232\n"
                               "902=901\n"
                               "950=951\n951=950\n"
                               "960=960\n"
                               "970=0 Main Street|Nowhere\n"
                               "980=1200 Harbour Road\n"
                               "985=232 see above\n"
                               "990=555\n"
                               "991= 232 \n"
                               "[TELEPHONE]\n232=+44 1\n366=301-817-4565\n367=366\n368=112\n");
    struct Case {
        const char* section;
        int mid;
        const char* expected;
    };
    const Case cases[] = {
        {"ADDRESS", 232, "UK Registry\r\nFalmouth\r\nUnited Kingdom"},
        {"ADDRESS", 901, "UK Registry\r\nFalmouth\r\nUnited Kingdom"},
        {"ADDRESS", 902, "UK Registry\r\nFalmouth\r\nUnited Kingdom"}, // two steps
        {"address", 901, "UK Registry\r\nFalmouth\r\nUnited Kingdom"},
        {"ADDRESS", 950, ""},                                          // a circle
        {"ADDRESS", 960, ""},                                          // refers to itself
        {"ADDRESS", 970, "0 Main Street\r\nNowhere"},                  // 0 is no MID: the text
        {"ADDRESS", 980, "1200 Harbour Road"},                         // beyond 999: the text
        {"ADDRESS", 985, "232 see above"},                             // starts with a MID but is a text
        {"ADDRESS", 991, "UK Registry\r\nFalmouth\r\nUnited Kingdom"}, // blanks around a reference
        {"ADDRESS", 990, ""},                                          // 555 has no entry
        {"ADDRESS", 444, ""},                                          // no entry at all
        {"TELEPHONE", 901, ""},                                        // references belong to their own section
        {"TELEPHONE", 232, "+44 1"},                                   // numbers that start with digits are texts
        {"TELEPHONE", 367, "301-817-4565"},
        {"TELEPHONE", 368, ""}, // a bare number is a reference, here to nothing
        {"FACSIMILE", 232, ""},
        {"ADDRESS", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRegistrationContact(contacts, c.section, c.mid), c.expected) << c.section << " " << c.mid;
}

TEST(Brands, NamesAddressesAndTheListPerEdition) {
    const IniDocument brands("[BRANDS]\nMaxBrands=7\nBrand1=Tarnwick|Petrel 406\nBrand2=Two\nBrand3=Three\n"
                             "Brand4=Four\nBrand6=Six|Pro\nBrand7=Seven\n"
                             "[ADDRESS]\nBrand1=Tarnwick Ltd.|Quay|Tarnwick\n"
                             "[TELEPHONE]\nBrand1=+44 1632 960123\n[FACSIMILE]\nBrand1=+44|1632 960124\n");
    EXPECT_EQ(GetMaxBrands(brands), 7);
    EXPECT_EQ(GetBrandName(brands, 1, false), "Tarnwick|Petrel 406");
    EXPECT_EQ(GetBrandName(brands, 1, true), "Tarnwick Petrel 406");
    EXPECT_EQ(GetBrandName(brands, 5, true), "");
    EXPECT_EQ(GetBrandAddress(brands, 1), "Tarnwick Ltd.\rQuay\rTarnwick");
    EXPECT_EQ(GetBrandTelephone(brands, 1), "+44 1632 960123");
    EXPECT_EQ(GetBrandFacsimile(brands, 1), "+44\r1632 960124");
    EXPECT_EQ(GetBrandAddress(brands, -1), ""); // no brand selected
    EXPECT_EQ(GetBrandAddress(brands, 2), "");

    auto codes = [&](int edition) {
        std::vector<int> out;
        for (const ListedBrand& b : ListedBrands(edition, brands))
            out.push_back(b.code);
        return out;
    };
    EXPECT_EQ(codes(0), (std::vector<int>{1, 2, 3, 4, 6, 7})); // 5 has no name
    EXPECT_EQ(codes(1), (std::vector<int>{1, 2, 3, 6}));
    EXPECT_EQ(codes(2), (std::vector<int>{1, 2, 4, 6, 7}));
    EXPECT_EQ(ListedBrands(3, brands)[4].name, "Six Pro");
    EXPECT_TRUE(ListedBrands(0, IniDocument("[BRANDS]\nBrand1=One\n")).empty()); // no MaxBrands
}

TEST(Contacts, ProfileTextKeeps511Characters) {
    const std::string path = ::testing::TempDir() + "/brevant-profile-text.ini";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(("[S]\nK=" + std::string(600, 'v') + "\n").c_str(), f);
        std::fclose(f);
    }
    EXPECT_EQ(ReadProfileText(path, "S", "K", ""), std::string(511, 'v'));
    EXPECT_EQ(ReadProfileText(path, "S", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ReadProfileText(path + ".none", "S", "K", ""), "");
    std::remove(path.c_str());
}

TEST(FlagList, LineTextsOfBothSortOrders) {
    EXPECT_EQ(FlagItemText(232, "United Kingdom", 0), "232, United Kingdom");
    EXPECT_EQ(FlagItemText(232, "United Kingdom", 1), "United Kingdom, 232");
    EXPECT_EQ(FlagItemText(0, "UNPROGRAMMED", 0), "000, UNPROGRAMMED");
    EXPECT_EQ(FlagItemText(5, "Tiny", 1), "Tiny, 005");
}

TEST(RegisterQueries, AnswersTheEncoders) {
    const CountryRegister reg = Loaded("\"United Kingdom\",\"GBR\",232,31,44302463\n\"*\",\"*\",233,232,0\n");
    RegisterQueries q(reg, 0);
    EXPECT_EQ(q.SerialProtocolMID(233), 232);
    EXPECT_EQ(q.SerialProtocolMID(232), 232);
    EXPECT_EQ(q.SerialProtocolMID(0), 232); // the unprogrammed entry programs 232
    EXPECT_EQ(q.SerialProtocolMID(555), 555);
    EXPECT_EQ(q.SerialProtocolMID(-3), -3);
    EXPECT_EQ(q.GetCountryName(233), "United Kingdom");
    EXPECT_EQ(q.GetCountryName(555), "");
    EXPECT_EQ(q.GetCountryClass(233), 1);
    EXPECT_EQ(q.Edition(), 0);
}
