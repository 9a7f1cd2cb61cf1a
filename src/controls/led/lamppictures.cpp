#include "controls/led/lamppictures.h"

#include "controls/led/led.h"
#include "controls/twips.h"

#include <QHash>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace brevant::lamp {

namespace {

// The lit colour of each e_lcColour value.
const QColor kHues[kColourCount] = {
    QColor(255, 32, 24),   // red
    QColor(40, 224, 40),   // green
    QColor(255, 222, 32),  // yellow
    QColor(40, 110, 255),  // blue
    QColor(250, 250, 250), // white
    QColor(32, 224, 255),  // cyan
    QColor(250, 40, 250),  // magenta
};

enum class Kind { Lit, Dark, Clear };

QColor mix(const QColor& a, const QColor& b, qreal towardsB) {
    const auto channel = [towardsB](int x, int y) { return qRound(x + (y - x) * towardsB); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

QImage paint(Kind kind, const QColor& hue, qreal dpr) {
    const int side = twipsToPixels(Led::kLedImageTwips);
    const int deviceSide = static_cast<int>(std::ceil(side * dpr));
    QImage image(deviceSide, deviceSide, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // A sunken metal bezel: dark above, light below, as if lit from the top left.
    const QRectF bezel(0.5, 0.5, side - 1.0, side - 1.0);
    QLinearGradient rim(bezel.topLeft(), bezel.bottomRight());
    rim.setColorAt(0.0, QColor(70, 70, 70));
    rim.setColorAt(1.0, QColor(215, 215, 215));
    p.setBrush(rim);
    p.drawEllipse(bezel);

    const QRectF lens = bezel.adjusted(1.5, 1.5, -1.5, -1.5);
    const QPointF centre = lens.center();
    QRadialGradient glow(centre, lens.width() / 2.0, centre - QPointF(1.5, 1.5));
    switch (kind) {
    case Kind::Lit:
        glow.setColorAt(0.0, mix(hue, Qt::white, 0.65));
        glow.setColorAt(0.45, hue);
        glow.setColorAt(1.0, mix(hue, Qt::black, 0.35));
        break;
    case Kind::Dark:
        glow.setColorAt(0.0, mix(hue, Qt::black, 0.45));
        glow.setColorAt(1.0, mix(hue, Qt::black, 0.78));
        break;
    case Kind::Clear:
        glow.setColorAt(0.0, QColor(212, 214, 216));
        glow.setColorAt(0.6, QColor(160, 163, 166));
        glow.setColorAt(1.0, QColor(100, 102, 106));
        break;
    }
    p.setBrush(glow);
    p.drawEllipse(lens);

    // The reflection of the room on the glass.
    const int shine = kind == Kind::Lit ? 200 : 110;
    p.setBrush(QColor(255, 255, 255, shine));
    p.drawEllipse(QRectF(lens.left() + 2.0, lens.top() + 1.5, 4.0, 2.8));
    p.end();
    return image;
}

QImage cached(Kind kind, int colour, qreal dpr) {
    // Painting happens on the user-interface thread only, so a plain cache does.
    static QHash<QString, QImage> cache;
    const QString key = QStringLiteral("%1/%2/%3").arg(static_cast<int>(kind)).arg(colour).arg(dpr);
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, paint(kind, kind == Kind::Clear ? QColor() : kHues[colour], dpr));
    return *it;
}

} // namespace

QImage litPicture(int colour, qreal devicePixelRatio) {
    if (colour < 0 || colour >= kColourCount)
        return {};
    return cached(Kind::Lit, colour, devicePixelRatio);
}

QImage darkPicture(int colour, qreal devicePixelRatio) {
    if (colour < 0 || colour >= kColourCount)
        return {};
    return cached(Kind::Dark, colour, devicePixelRatio);
}

QImage clearPicture(qreal devicePixelRatio) {
    return cached(Kind::Clear, 0, devicePixelRatio);
}

} // namespace brevant::lamp
