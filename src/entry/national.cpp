#include "entry/national.h"

namespace brevant {

namespace {
bool IsFulmarBrand(int brand) {
    return brand >= 5 && brand <= 7;
}
} // namespace

int GetCountryNPS(const CountryRegister& reg, int mid) {
    return CountryNPSOf(reg.Entry(mid).PetrelProtocols);
}

bool IsNationalSerialised(const CountryRegister& reg, int mid) {
    return NationalSerialisedOf(reg.Entry(mid).PetrelProtocols);
}

int GetCountryLocationNPS(const CountryRegister& reg, int mid) {
    return LocationNPSOf(reg.Entry(mid).FulmarProtocols);
}

bool IsSerialisedOnly(const CountryRegister& reg, int mid) {
    return SerialisedOnlyOf(reg.Entry(mid).FulmarProtocols);
}

int GetCountryClass(const CountryRegister& reg, int mid) {
    return CountryClassOf(reg.Entry(mid).FulmarProtocols);
}

bool HasProtocolOption(std::int32_t value, std::int32_t mask) {
    return (value & mask) != 0;
}

std::string FixedAccuracyCaption(std::int32_t fulmarProtocols) {
    return LocationNPSOf(fulmarProtocols) == 63 ? "User (±3.7km)" : "Standard (± 60m)";
}

int FixedAccuracyCode(std::int32_t fulmarProtocols) {
    const int locationSelector = LocationNPSOf(fulmarProtocols);
    if (locationSelector == 1 || locationSelector == 2)
        return 0;
    if (locationSelector == 63)
        return 2;
    return -1;
}

int GetCSSerialMinimum(int brand, int protocol, int selector) {
    if (IsFulmarBrand(brand) &&
        (protocol == 3 || protocol == 4 || protocol == 5 || (protocol == 7 && (selector == 2 || selector == 63))))
        return 0;
    return 1;
}

int GetCSSerialMaximum(int brand, int protocol, int selector) {
    if (IsFulmarBrand(brand)) {
        if (protocol == 4 || protocol == 5)
            return 0x3FFF;
        if (protocol == 7 && (selector == 1 || selector == 2))
            return 0x3FFFF;
    }
    return 0xFFFFF;
}

} // namespace brevant
