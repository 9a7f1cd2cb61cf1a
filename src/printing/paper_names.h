#pragma once
// Display names of the platform's paper size codes (1-41 fixed names, 256 user-defined). The
// multiplication sign in the names is U+00D7.

#include <string>

namespace brevant {

// The fixed name of a code, or an empty text for codes without one.
std::string FixedPaperSizeName(int code);

// The size text of a sheet given in twips: whole millimetres, "210 × 297 mm.".
std::string PaperSizeText(int widthTwips, int heightTwips);

// The name of a code; sheetTwips is asked for the sheet's width and height (twips) only for
// codes without a fixed name ("User Defined, " for 256, "Undefined, " otherwise).
template <typename SheetSize> std::string PaperSizeNameOf(int code, SheetSize sheetTwips) {
    std::string fixed = FixedPaperSizeName(code);
    if (!fixed.empty())
        return fixed;
    int width = 0;
    int height = 0;
    sheetTwips(width, height);
    return (code == 256 ? "User Defined, " : "Undefined, ") + PaperSizeText(width, height);
}

} // namespace brevant
