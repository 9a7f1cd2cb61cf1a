#pragma once
// The pictures of the preview's toolbar and of the progress window, drawn in code so they are
// sharp at every size and no artwork has to be kept beside the source.

#include <QIcon>
#include <QPixmap>

namespace brevant {

enum class PreviewPicture { FullPage, ZoomIn, ZoomOut, Setup, PrintPage, PrintAll, SaveForm, Close };

// One toolbar picture, square, transparent background.
QPixmap PaintPreviewPicture(PreviewPicture picture, int size);
QIcon PreviewIcon(PreviewPicture picture);

// The printer of the progress window.
QPixmap PaintPrinterPicture(int size);

} // namespace brevant
