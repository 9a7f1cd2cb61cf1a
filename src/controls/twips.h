#pragma once
// The control layouts are drawn up in twips (1/1440 inch). At the standard 96 logical dpi that is
// 15 twips to a logical pixel; Qt scales logical pixels on high-dpi screens, so the controls keep
// their proportions there too.

namespace brevant {

constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}

} // namespace brevant
