// Random packets and selections through the breakdown decoder. Whatever comes in, the breakdown
// starts with its heading, ends with a blank line, has an error line only just before that,
// and gives the same answer on a second call.

#include "breakdown/breakdown.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using brevant::BreakdownKind;
using brevant::BreakdownLine;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

int Pick(const std::uint8_t*& data, std::size_t& size, std::initializer_list<int> values) {
    if (size == 0)
        return *values.begin();
    const std::uint8_t b = *data++;
    --size;
    return values.begin()[b % values.size()];
}

bool EndsWithLabelColon(const std::string& label) {
    return label.size() >= 3 && label.compare(label.size() - 3, 3, " : ") == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brevant::BreakdownSelection sel;
    sel.family = Pick(data, size, {1, 2, 0, 3, -1});
    sel.protocol = Pick(data, size, {0, 1, 2, -1, 3});
    sel.nps = Pick(data, size, {0, 1, 2, 3, -1, 4});
    sel.locationNps = Pick(data, size, {0, 1, 2, 63, -1, 3});
    sel.accuracy = Pick(data, size, {0, 2, 3, 1, -1});
    sel.shortCallSign = Pick(data, size, {0, 1}) == 1;
    const int mode = Pick(data, size, {0, 1});

    // Mostly real bit texts (each input byte as eight bits); sometimes the bytes as they are.
    std::string bits;
    if (mode == 0) {
        for (std::size_t i = 0; i < size; ++i)
            for (int k = 7; k >= 0; --k)
                bits += (data[i] >> k) & 1 ? '1' : '0';
    } else {
        bits.assign(reinterpret_cast<const char*>(data), size);
    }

    const auto lines = brevant::DecodeBreakdown(bits, sel);
    Require(lines.size() >= 3);
    Require(lines.front().kind == BreakdownKind::Heading && lines.front().value == brevant::kBreakdownHeading);
    Require(lines[1].kind == BreakdownKind::Blank);
    Require(lines.back().kind == BreakdownKind::Blank);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const BreakdownLine& line = lines[i];
        if (line.kind == BreakdownKind::Error)
            Require(i + 2 == lines.size() && line.value == brevant::kBreakdownEndOfData);
        if (line.kind == BreakdownKind::Field || line.kind == BreakdownKind::Unknown)
            Require(EndsWithLabelColon(line.label));
        else
            Require(line.label.empty());
        if (line.kind == BreakdownKind::Blank)
            Require(line.value.empty());
    }
    if (sel.family != 1 && sel.family != 2)
        Require(lines.size() == 3);
    Require(brevant::DecodeBreakdown(bits, sel) == lines);
    return 0;
}
