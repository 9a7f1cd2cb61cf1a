#pragma once
// Winklight: the Led control, a round indicator lamp that a form places like any other widget.
// It is lit or dark in one of seven colours and either stays as set or flashes by itself with
// separate on and off times. Mouse activity on the lamp is passed on as the control's own
// signals, so a host can also treat it as a clickable surface.

#include "controls/led/winklight_global.h"

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace brevant {

class WINKLIGHT_EXPORT Led : public QWidget {
    Q_OBJECT

    // The interface of the control, as the property editor shows it.
    Q_PROPERTY(e_lcColour Colour READ colour WRITE setColour STORED false)
    Q_PROPERTY(e_lcLensColour LensColour READ lensColour WRITE setLensColour)
    Q_PROPERTY(e_lcState State READ state WRITE setState STORED false)
    Q_PROPERTY(e_lcStyle Style READ ledStyle WRITE setStyle STORED false)
    Q_PROPERTY(int OnTime READ onTime WRITE setOnTime)
    Q_PROPERTY(int OffTime READ offTime WRITE setOffTime)

    // A form file keeps three of the values under names of their own. These aliases carry the
    // stored names, so Designer writes and uic and QUiLoader read exactly those keys.
    Q_PROPERTY(e_lcColour CurrentColour READ colour WRITE setCurrentColour DESIGNABLE false)
    Q_PROPERTY(e_lcState LedState READ state WRITE setLedState DESIGNABLE false)
    Q_PROPERTY(e_lcStyle LedStyle READ ledStyle WRITE setLedStyle DESIGNABLE false)

    Q_CLASSINFO("Description:Colour", "Returns/sets the default (lit) colour of the led control.")
    Q_CLASSINFO("Description:LensColour", "Returns/sets the lens colour of the led.")
    Q_CLASSINFO("Description:State", "Returns/sets the state of the led.")
    Q_CLASSINFO("Description:Style", "Returns/sets the style of the led, continuous or flashing.")
    Q_CLASSINFO("Description:OnTime", "Returns/sets the time the led is on for. Applies to flashing leds only.")
    Q_CLASSINFO("Description:OffTime", "Returns/sets the time the led is off for. Applies to flashing leds only.")

public:
    enum e_lcColour : qint32 {
        lc_Red = 0,
        lc_Green = 1,
        lc_Yellow = 2,
        lc_Blue = 3,
        lc_White = 4,
        lc_Cyan = 5,
        lc_Magenta = 6
    };
    Q_ENUM(e_lcColour)
    enum e_lcLensColour : qint32 { lc_Coloured = 0, lc_Transparent = 1 };
    Q_ENUM(e_lcLensColour)
    enum e_lcState : qint32 { lc_Off = 0, lc_On = 1 };
    Q_ENUM(e_lcState)
    enum e_lcStyle : qint32 { lc_Constant = 0, lc_Flashing = 1 };
    Q_ENUM(e_lcStyle)

    // The timer's interval before the first tick, so a flash cycle starts with 500 ms dark.
    static constexpr int kInitialFlashInterval = 500;
    static constexpr int kDefaultOnTime = 500;
    static constexpr int kDefaultOffTime = 500;
    // OnTime and OffTime are 16-bit values; a zero or negative phase would stop or spin the timer.
    static constexpr int kMinPhaseTime = 1;
    static constexpr int kMaxPhaseTime = 32767;
    // LedImage: the size of every lamp picture, and so of the control (240 x 240 twips).
    static constexpr int kLedImageTwips = 240;
    // LedOff(7): the dark lamp behind a clear lens.
    static constexpr int kClearLens = 7;

    explicit Led(QWidget* parent = nullptr);
    ~Led() override;

    e_lcColour colour() const { return m_colour; }
    e_lcLensColour lensColour() const { return m_lensColour; }
    e_lcState state() const { return m_state; }
    e_lcStyle ledStyle() const { return m_style; }
    int onTime() const { return m_onTime; }
    int offTime() const { return m_offTime; }

    // A colour outside lc_Red..lc_Magenta has no picture and is refused: the lamp keeps its colour.
    void setColour(e_lcColour colour);
    void setLensColour(e_lcLensColour lensColour);
    void setState(e_lcState state);
    void setStyle(e_lcStyle style);
    using QWidget::setStyle;
    // Times outside kMinPhaseTime..kMaxPhaseTime are refused. A new time puts out a lit flashing
    // lamp of a running program at once (not while its form is still being read in, before it is
    // first shown).
    void setOnTime(int milliseconds);
    void setOffTime(int milliseconds);

    void setCurrentColour(e_lcColour colour) { setColour(colour); }
    void setLedState(e_lcState state) { setState(state); }
    void setLedStyle(e_lcStyle style) { setStyle(style); }

    // True while the lamp sits on a form that is being designed: it then neither flashes nor
    // reacts to new times. A lamp in a running program (the default) does both.
    bool designMode() const { return m_designMode; }
    void setDesignMode(bool designMode) { m_designMode = designMode; }

    Q_INVOKABLE void ShowAbout();
    // The library's major and minor version joined by ".", such as "1.0".
    Q_INVOKABLE QString GetVersion() const;
    Q_INVOKABLE QString GetRevision() const;

    // The lamp pictures: LedOn(c) lit in colour c, LedOff(c) dark behind a lens tinted c, and
    // LedOff(kClearLens) dark behind a clear lens. Null for an index without a picture.
    static QImage LedOn(int colour, qreal devicePixelRatio = 1.0);
    static QImage LedOff(int index, qreal devicePixelRatio = 1.0);

    QSize sizeHint() const override;

signals:
    // The host's notice that a property was written (by code or by the property editor). The
    // flashing itself changes State without it.
    void propertyChanged(const QString& name);

    void Click();
    void DblClick();
    // Button: 1 left, 2 right, 4 middle (or'ed together for MouseMove); Shift: 1 Shift, 2 Ctrl,
    // 4 Alt; X, Y: position on the lamp in logical pixels.
    void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void MouseUp(qint16 Button, qint16 Shift, float X, float Y);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void flashTick();
    void darkenForNewTime();
    QImage currentPicture() const;

    e_lcColour m_colour = lc_Red;
    e_lcLensColour m_lensColour = lc_Coloured;
    e_lcState m_state = lc_Off;
    e_lcStyle m_style = lc_Constant;
    int m_onTime = kDefaultOnTime;
    int m_offTime = kDefaultOffTime;
    bool m_designMode = false;
    // False until the lamp is first polished for showing: until then its values are being read in.
    bool m_formReadIn = false;
    // The release that ends a double click raises MouseUp but no second Click.
    bool m_releaseEndsDoubleClick = false;
    QTimer m_flashTimer;
};

} // namespace brevant
