// The line-settings parser on arbitrary text: it must never crash, and whatever it accepts
// must be a line a serial port can take.

#include "pen/line_settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto s = brevant::ParseLineSettings(text);
    if (s) {
        if (s->baudRate < 50 || s->baudRate > 4000000 || s->dataBits < 5 || s->dataBits > 8 ||
            s->stopBitsTimesTwo < 2 || s->stopBitsTimesTwo > 4 ||
            std::string("neoms").find(s->parity) == std::string::npos)
            std::abort();
        if (brevant::SecondsPerByte(*s) <= 0)
            std::abort();
    }
    return 0;
}
