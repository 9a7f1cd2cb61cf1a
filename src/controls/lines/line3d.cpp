#include "controls/lines/line3d.h"

#include "controls/lines/linesaboutdialog.h"

#include <QPainter>

namespace brevant {

namespace {

// The length a new line gets from Designer before the user stretches it.
constexpr int kDefaultLength = 100;

} // namespace

Line3D::Line3D(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), m_orientation(orientation) {}

void Line3D::setStyle(e_3DStyle style) {
    m_style = style;
    emit propertyChanged(QStringLiteral("Style"));
    update();
}

void Line3D::subAbout() {
    auto* dialog = new LinesAboutDialog(window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
}

void Line3D::paintEvent(QPaintEvent*) {
    const QColor highlight = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    QColor first;
    QColor second;
    switch (m_style) {
    case sRaised:
        first = highlight;
        second = shadow;
        break;
    case sLowered:
        first = shadow;
        second = highlight;
        break;
    case sFlat:
        first = shadow;
        second = shadow;
        break;
    default:
        return;
    }
    QPainter p(this);
    if (m_orientation == Qt::Horizontal) {
        p.fillRect(QRect(0, 0, width(), 1), first);
        p.fillRect(QRect(0, 1, width(), 1), second);
    } else {
        p.fillRect(QRect(0, 0, 1, height()), first);
        p.fillRect(QRect(1, 0, 1, height()), second);
    }
}

Line3DH::Line3DH(QWidget* parent) : Line3D(Qt::Horizontal, parent) {
    // The host decides the length; the thickness is the line's own.
    setFixedHeight(kThickness);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

qint16 Line3DH::Width() const {
    return static_cast<qint16>(width());
}

void Line3DH::setWidth(qint16 length) {
    if (length <= kMinimumWrittenLength)
        return;
    resize(length, height());
    emit propertyChanged(QStringLiteral("Width"));
}

QSize Line3DH::sizeHint() const {
    return {kDefaultLength, kThickness};
}

Line3DV::Line3DV(QWidget* parent) : Line3D(Qt::Vertical, parent) {
    setFixedWidth(kThickness);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

qint16 Line3DV::Height() const {
    return static_cast<qint16>(height());
}

void Line3DV::setHeight(qint16 length) {
    if (length <= kMinimumWrittenLength)
        return;
    resize(width(), length);
    emit propertyChanged(QStringLiteral("Height"));
}

QSize Line3DV::sizeHint() const {
    return {kThickness, kDefaultLength};
}

} // namespace brevant
