#pragma once
// Horizontal alignment of a printed text, shared by the styled-text displays and the
// documents: 0 left, 1 right, 2 centre.

namespace brevant {

enum TextAlignment : int { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

} // namespace brevant
