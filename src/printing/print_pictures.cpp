#include "printing/print_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace brevant {

namespace {

const QColor kOutline(40, 40, 40);
const QColor kPaperFill(255, 255, 255);
const QColor kLines(120, 120, 120);
const QColor kBody(200, 200, 205);
const QColor kGlass(180, 215, 245);

// Pictures are drawn on a 32 x 32 grid and scaled to the size asked for.
class Canvas {
public:
    explicit Canvas(int size) : m_pixmap(size, size) {
        m_pixmap.fill(Qt::transparent);
        m_painter.begin(&m_pixmap);
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.scale(size / 32.0, size / 32.0);
    }
    QPainter& p() { return m_painter; }
    QPixmap Take() {
        m_painter.end();
        return m_pixmap;
    }

private:
    QPixmap m_pixmap;
    QPainter m_painter;
};

void Sheet(QPainter& p, QRectF r, bool lines) {
    const double fold = r.width() * 0.3;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(kPaperFill);
    p.drawPath(path);
    p.drawPolyline(QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                              QPointF(r.right(), r.top() + fold)}));
    if (!lines)
        return;
    p.setPen(QPen(kLines, 1.2));
    for (double y = r.top() + fold + 3; y < r.bottom() - 2; y += 3.2)
        p.drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - 2.5, y));
}

void Printer(QPainter& p, QRectF body) {
    // Paper feeding in at the top, the body, the slot and the sheet coming out.
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(kPaperFill);
    p.drawRect(QRectF(body.left() + body.width() * 0.2, body.top() - body.height() * 0.45, body.width() * 0.6,
                      body.height() * 0.5));
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, kBody.lighter(115));
    g.setColorAt(1, kBody.darker(125));
    p.setBrush(g);
    p.drawRoundedRect(body, 2.5, 2.5);
    p.setBrush(QColor(60, 170, 80));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(body.right() - 3.5, body.top() + 3.5), 1.3, 1.3);
    p.setPen(QPen(kOutline, 1.2));
    p.drawLine(QPointF(body.left() + 3, body.bottom() - 3.5), QPointF(body.right() - 3, body.bottom() - 3.5));
}

void Magnifier(QPainter& p, bool plus) {
    p.setPen(QPen(kOutline, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19.5, 19.5), QPointF(28.5, 28.5));
    p.setPen(QPen(kOutline, 2));
    p.setBrush(kGlass);
    p.drawEllipse(QPointF(13, 13), 9.5, 9.5);
    p.setPen(QPen(QColor(20, 60, 140), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.5, 13), QPointF(17.5, 13));
    if (plus)
        p.drawLine(QPointF(13, 8.5), QPointF(13, 17.5));
}

} // namespace

QPixmap PaintPreviewPicture(PreviewPicture picture, int size) {
    Canvas canvas(size);
    QPainter& p = canvas.p();
    switch (picture) {
    case PreviewPicture::FullPage:
        Sheet(p, QRectF(7, 2.5, 18, 27), true);
        break;
    case PreviewPicture::ZoomIn:
        Magnifier(p, true);
        break;
    case PreviewPicture::ZoomOut:
        Magnifier(p, false);
        break;
    case PreviewPicture::Setup: {
        Printer(p, QRectF(3, 12, 22, 12));
        // A spanner over the printer's corner.
        p.setPen(QPen(QColor(70, 70, 90), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18, 29), QPointF(27, 20));
        p.setPen(QPen(QColor(70, 70, 90), 2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(24.5, 14, 6.5, 6.5), -45 * 16, 270 * 16);
        break;
    }
    case PreviewPicture::PrintPage:
        Printer(p, QRectF(3, 13, 26, 12));
        Sheet(p, QRectF(10, 21, 12, 9), false);
        break;
    case PreviewPicture::PrintAll:
        Printer(p, QRectF(3, 13, 26, 12));
        Sheet(p, QRectF(13, 19, 11, 9), false);
        Sheet(p, QRectF(10.5, 21, 11, 9), false);
        Sheet(p, QRectF(8, 23, 11, 8), false);
        break;
    case PreviewPicture::SaveForm: {
        p.setPen(QPen(kOutline, 1.2));
        p.setBrush(QColor(50, 80, 150));
        QPainterPath disk;
        disk.moveTo(4, 4);
        disk.lineTo(24, 4);
        disk.lineTo(28, 8);
        disk.lineTo(28, 28);
        disk.lineTo(4, 28);
        disk.closeSubpath();
        p.drawPath(disk);
        p.setBrush(QColor(225, 225, 225));
        p.drawRect(QRectF(9, 4, 13, 9));
        p.setBrush(QColor(50, 80, 150));
        p.drawRect(QRectF(17, 5.5, 3, 6));
        p.setBrush(kPaperFill);
        p.drawRect(QRectF(8, 17, 16, 11));
        p.setPen(QPen(kLines, 1));
        p.drawLine(QPointF(10, 21), QPointF(22, 21));
        p.drawLine(QPointF(10, 24.5), QPointF(22, 24.5));
        break;
    }
    case PreviewPicture::Close: {
        // A door left ajar and an arrow going out of it.
        p.setPen(QPen(kOutline, 1.2));
        p.setBrush(QColor(150, 100, 60));
        p.drawRect(QRectF(5, 3, 15, 26));
        p.setBrush(QColor(110, 70, 40));
        QPainterPath leaf;
        leaf.moveTo(5, 3);
        leaf.lineTo(13, 6);
        leaf.lineTo(13, 31);
        leaf.lineTo(5, 29);
        leaf.closeSubpath();
        p.drawPath(leaf);
        p.setPen(QPen(QColor(180, 30, 30), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(17, 16), QPointF(29, 16));
        p.drawPolyline(QPolygonF({QPointF(24.5, 11.5), QPointF(29, 16), QPointF(24.5, 20.5)}));
        break;
    }
    }
    return canvas.Take();
}

QIcon PreviewIcon(PreviewPicture picture) {
    QIcon icon;
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(PaintPreviewPicture(picture, size));
    return icon;
}

QPixmap PaintPrinterPicture(int size) {
    Canvas canvas(size);
    QPainter& p = canvas.p();
    Printer(p, QRectF(2, 12, 28, 13));
    Sheet(p, QRectF(9, 21, 14, 10), true);
    return canvas.Take();
}

} // namespace brevant
