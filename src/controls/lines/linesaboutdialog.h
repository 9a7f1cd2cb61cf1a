#pragma once
// The about window of Bevelkit, shared by both line controls.

#include "controls/lines/bevelkit_global.h"

#include <QDialog>
#include <QPixmap>

namespace brevant {

// The library's picture: a panel cut by a raised and a lowered line. Also the Designer icon.
BEVELKIT_EXPORT QPixmap bevelkitIcon(const QPalette& palette, qreal devicePixelRatio = 1.0);

class BEVELKIT_EXPORT LinesAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit LinesAboutDialog(QWidget* parent = nullptr);
};

} // namespace brevant
