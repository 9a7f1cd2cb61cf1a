#pragma once
// The pictures of the programming dialog's image list, drawn in code: picture 1 shows the
// beacon as it stands, picture 2 the programming pen held upright in the hole of the beacon's
// top cover with the red lamp flashing, which the dialog shows beside its instructions.

#include <QImage>
#include <QList>
#include <QSize>

namespace brevant {

// The size of the dialog's picture (1590 x 4425 twips), in logical pixels.
QSize ProgrammingPictureSize();

// Picture 1 (index 0) and picture 2 (index 1), made once and kept.
const QList<QImage>& BetaImageList();

} // namespace brevant
