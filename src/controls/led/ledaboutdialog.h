#pragma once
// The library's about window: title, version line, a Close button and five demonstration lamps
// that show the styles of the control.

#include "controls/led/winklight_global.h"

#include <QDialog>

namespace brevant {

// "Version 1.0, revision 8" for version "1.0" and revision "8".
WINKLIGHT_EXPORT QString aboutVersionLine(const QString& version, const QString& revision);

class WINKLIGHT_EXPORT LedAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit LedAboutDialog(QWidget* parent = nullptr);
};

} // namespace brevant
