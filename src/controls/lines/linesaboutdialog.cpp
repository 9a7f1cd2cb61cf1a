#include "controls/lines/linesaboutdialog.h"

#include "controls/twips.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace brevant {

namespace {

constexpr int kIconTwips = 480;

QRect twipsRect(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

} // namespace

QPixmap bevelkitIcon(const QPalette& palette, qreal devicePixelRatio) {
    const int side = twipsToPixels(kIconTwips);
    QPixmap pixmap(static_cast<int>(std::ceil(side * devicePixelRatio)),
                   static_cast<int>(std::ceil(side * devicePixelRatio)));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);

    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    QPainter p(&pixmap);
    // A raised panel with a dark rim, so it stands out on the window...
    p.fillRect(QRect(0, 0, side, side), palette.color(QPalette::Shadow));
    p.fillRect(QRect(1, 1, side - 2, side - 2), palette.color(QPalette::Button));
    p.fillRect(QRect(1, 1, side - 2, 1), light);
    p.fillRect(QRect(1, 1, 1, side - 2), light);
    p.fillRect(QRect(1, side - 2, side - 2, 1), dark);
    p.fillRect(QRect(side - 2, 1, 1, side - 2), dark);
    // ...cut across by a raised line and down by a lowered one, as the two controls draw them.
    p.fillRect(QRect(5, 11, side - 10, 1), light);
    p.fillRect(QRect(5, 12, side - 10, 1), dark);
    p.fillRect(QRect(20, 15, 1, side - 20), dark);
    p.fillRect(QRect(21, 15, 1, side - 20), light);
    p.end();
    return pixmap;
}

LinesAboutDialog::LinesAboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("LinesAboutDialog"));
    setWindowTitle(QStringLiteral("About 3D Line Controls ..."));
    setModal(true);
    setFixedSize(twipsToPixels(4680), twipsToPixels(2415));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("iconLabel"));
    icon->setGeometry(twipsRect(210, 210, kIconTwips, kIconTwips));
    icon->setPixmap(bevelkitIcon(palette(), devicePixelRatioF()));

    auto* title = new QLabel(QStringLiteral("3D Line Frame ActiveX Controls"), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    // Laid out for Arial's widths; Liberation Sans has the same metrics.
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSize(18);
    titleFont.setBold(true);
    title->setFont(titleFont);
    // Too long for one line at this size: it wraps beside the icon.
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    title->setGeometry(twipsRect(885, 150, 3630, 1650));

    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(twipsRect(1575, 1890, 1380, 435));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
}

} // namespace brevant
