#pragma once
// Bevelkit: two-pixel 3D separator lines. Line3DH runs across, Line3DV down; a host stretches
// them to the length it needs while their thickness stays two pixels. They draw in the palette's
// 3D colours, so they follow the user's colour scheme.

#include "controls/lines/bevelkit_global.h"

#include <QWidget>

namespace brevant {

// What both lines share: the style, the painting and the about window.
class BEVELKIT_EXPORT Line3D : public QWidget {
    Q_OBJECT
    Q_PROPERTY(e_3DStyle Style READ lineStyle WRITE setStyle)

public:
    enum e_3DStyle : qint32 { sRaised = 0, sLowered = 1, sFlat = 2 };
    Q_ENUM(e_3DStyle)

    static constexpr int kThickness = 2;
    // Writes of Width or Height up to this many logical pixels are ignored.
    static constexpr int kMinimumWrittenLength = 10;

    e_3DStyle lineStyle() const { return m_style; }
    // Any value is kept; one outside sRaised..sFlat leaves the line blank.
    void setStyle(e_3DStyle style);
    using QWidget::setStyle;

    // Shows the library's about window modally.
    Q_INVOKABLE void subAbout();

signals:
    // The host's notice that a property ("Width", "Height" or "Style") was written.
    void propertyChanged(const QString& name);

protected:
    Line3D(Qt::Orientation orientation, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_orientation;
    e_3DStyle m_style = sRaised;
};

class BEVELKIT_EXPORT Line3DH : public Line3D {
    Q_OBJECT
    // The extent is the host's to keep (it is the geometry), so it is neither shown nor stored.
    Q_PROPERTY(qint16 Width READ Width WRITE setWidth DESIGNABLE false STORED false)

public:
    explicit Line3DH(QWidget* parent = nullptr);

    qint16 Width() const;
    void setWidth(qint16 length);

    QSize sizeHint() const override;
};

class BEVELKIT_EXPORT Line3DV : public Line3D {
    Q_OBJECT
    Q_PROPERTY(qint16 Height READ Height WRITE setHeight DESIGNABLE false STORED false)

public:
    explicit Line3DV(QWidget* parent = nullptr);

    qint16 Height() const;
    void setHeight(qint16 length);

    QSize sizeHint() const override;
};

} // namespace brevant
