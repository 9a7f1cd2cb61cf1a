#include "printing/paper_names.h"

#include <array>
#include <cmath>

namespace brevant {

namespace {

constexpr std::array<const char*, 41> kNames{
    "Letter, 8 1/2 × 11 in.",
    "Letter Small, 8 1/2 × 11 in.",
    "Tabloid, 11 × 17 in.",
    "Ledger, 17 × 11 in.",
    "Legal, 8 1/2 × 14 in.",
    "Statement, 5 1/2 × 8 1/2 in.",
    "Executive, 7 1/2 × 10 1/2 in.",
    "A3, 297 × 420 mm.",
    "A4, 210 × 297 mm.",
    "A4 Small, 210 × 297 mm.",
    "A5, 148 × 210 mm.",
    "B4, 250 × 354 mm.",
    "B5, 182 × 257 mm.",
    "Folio, 8 1/2 × 13 in.",
    "Quarto, 215 × 275 mm.",
    "10 × 14 in.",
    "11 × 17 in.",
    "Note, 8 1/2 × 11 in.",
    "Envelope #9, 3 7/8 × 8 7/8 in.",
    "Envelope #10, 4 1/8 × 9 1/2 in.",
    "Envelope #11, 4 1/2 × 10 3/8 in.",
    "Envelope #12, 4 1/2 × 11 in.",
    "Envelope #14, 5 × 11 1/2 in.",
    "C Size",
    "D Size",
    "E Size",
    "Envelope DL, 110 × 220 mm.",
    "Envelope C5, 162 × 229 mm.",
    "Envelope C3, 324 × 458 mm.",
    "Envelope C4, 229 × 324 mm.",
    "Envelope C6, 114 × 162 mm.",
    "Envelope C65, 114 × 229 mm.",
    "Envelope B4, 250 × 353 mm.",
    "Envelope B5, 176 × 250 mm.",
    "Envelope B6, 176 × 125 mm.",
    "Envelope, 110 × 230 mm.",
    "Envelope Monarch, 3 7/8 × 7 1/2 in.",
    "Envelope, 3 5/8 × 6 1/2 in.",
    "U.S. Standard Fanfold, 14 7/8 × 11 in.",
    "German Standard Fanfold, 8 1/2 × 12 in.",
    "German Legal Fanfold, 8 1/2 × 13 in.",
};

long Millimetres(int twips) {
    return std::lround(static_cast<double>(twips) * 25.4 / 1440.0);
}

} // namespace

std::string FixedPaperSizeName(int code) {
    if (code >= 1 && code <= static_cast<int>(kNames.size()))
        return kNames[static_cast<std::size_t>(code - 1)];
    return {};
}

std::string PaperSizeText(int widthTwips, int heightTwips) {
    // The printer gives twips; the text says millimetres, so the numbers are converted.
    return std::to_string(Millimetres(widthTwips)) + " × " + std::to_string(Millimetres(heightTwips)) + " mm.";
}

} // namespace brevant
