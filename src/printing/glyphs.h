#pragma once
// The fonts the documents name and what draws them here. Arial is drawn with Liberation Sans,
// which has the same metrics. Wingdings has no free equivalent, so its few marks used on the
// documents are drawn as the Unicode symbols of DejaVu Sans listed in one table.

#include <QString>

#include <string>

namespace brevant {

inline constexpr const char* kArial = "Arial";
inline constexpr const char* kWingdings = "WingDings";

// Font family that draws a font the documents name (case does not matter).
QString DrawingFamily(const std::string& fontName);
// Whether the name is the symbol font whose codes go through WingdingsSymbol.
bool IsSymbolFont(const std::string& fontName);

// Unicode symbol standing for a Wingdings character code; 0 for a code with no entry.
char32_t WingdingsSymbol(int code);

// Wingdings codes the documents use.
enum WingdingsCode {
    WdScissors = 34,
    WdTelephone = 40,
    WdSmallDot = 158,
    WdBullet = 159,
    WdSmallSquare = 167,
    WdEmptyBox = 168,
    WdTick = 252,
    WdTickedBox = 254,
};

} // namespace brevant
