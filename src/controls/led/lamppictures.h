#pragma once
// The fifteen lamp pictures of the Led, painted rather than loaded so they stay sharp at any
// device pixel ratio.

#include <QImage>

namespace brevant::lamp {

// Lit lamp in colour 0..6 (the e_lcColour order).
QImage litPicture(int colour, qreal devicePixelRatio);
// Dark lamp behind a lens tinted with colour 0..6.
QImage darkPicture(int colour, qreal devicePixelRatio);
// Dark lamp behind a clear lens.
QImage clearPicture(qreal devicePixelRatio);

constexpr int kColourCount = 7;

} // namespace brevant::lamp
