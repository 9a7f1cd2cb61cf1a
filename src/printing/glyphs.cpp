#include "printing/glyphs.h"

#include <algorithm>
#include <cctype>

namespace brevant {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct SymbolEntry {
    int code;
    char32_t symbol;
};

// Wingdings code -> DejaVu Sans symbol of the same meaning.
constexpr SymbolEntry kSymbols[] = {
    {WdScissors, U'\u2702'},    // black scissors
    {WdTelephone, U'\u260E'},   // black telephone
    {WdSmallDot, U'\u00B7'},    // tick-mark state 0: small dot
    {WdBullet, U'\u2022'},      // tick-mark state 1: bullet
    {WdSmallSquare, U'\u25AA'}, // tick-mark state 2: small black square
    {WdEmptyBox, U'\u2610'},    // tick-mark state 3 and the check boxes: empty ballot box
    {WdTick, U'\u2714'},        // heavy check mark
    {WdTickedBox, U'\u2611'},   // ballot box with check
};

} // namespace

QString DrawingFamily(const std::string& fontName) {
    const std::string name = Lower(fontName);
    if (name == "arial")
        return QStringLiteral("Liberation Sans");
    if (IsSymbolFont(fontName))
        return QStringLiteral("DejaVu Sans");
    return QString::fromStdString(fontName);
}

bool IsSymbolFont(const std::string& fontName) {
    return Lower(fontName) == "wingdings";
}

char32_t WingdingsSymbol(int code) {
    for (const auto& e : kSymbols)
        if (e.code == code)
            return e.symbol;
    return 0;
}

} // namespace brevant
