#include "controls/led/led.h"

#include "controls/led/lamppictures.h"
#include "controls/led/ledaboutdialog.h"
#include "controls/twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace brevant {

namespace {

constexpr int kLedSide = twipsToPixels(Led::kLedImageTwips);

qint16 buttonCode(Qt::MouseButtons buttons) {
    qint16 code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

qint16 shiftCode(Qt::KeyboardModifiers modifiers) {
    qint16 code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

bool isValidPhaseTime(int milliseconds) {
    return milliseconds >= Led::kMinPhaseTime && milliseconds <= Led::kMaxPhaseTime;
}

} // namespace

Led::Led(QWidget* parent) : QWidget(parent), m_flashTimer(this) {
    m_flashTimer.setObjectName(QStringLiteral("flashTimer"));
    m_flashTimer.setTimerType(Qt::PreciseTimer);
    m_flashTimer.setInterval(kInitialFlashInterval);
    connect(&m_flashTimer, &QTimer::timeout, this, &Led::flashTick);

    // The lamp cannot be stretched: whatever size a host or layout asks for, it stays LedImage.
    setFixedSize(kLedSide, kLedSide);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // MouseMove is reported with no button held as well.
    setMouseTracking(true);
}

Led::~Led() {
    m_flashTimer.stop();
}

void Led::setColour(e_lcColour colour) {
    if (colour < lc_Red || colour > lc_Magenta)
        return;
    m_colour = colour;
    emit propertyChanged(QStringLiteral("Colour"));
    update();
}

void Led::setLensColour(e_lcLensColour lensColour) {
    m_lensColour = lensColour;
    emit propertyChanged(QStringLiteral("LensColour"));
    update();
}

void Led::setState(e_lcState state) {
    m_state = state;
    emit propertyChanged(QStringLiteral("State"));
    update();
}

void Led::setStyle(e_lcStyle style) {
    m_style = style;
    emit propertyChanged(QStringLiteral("Style"));
    if (m_style == lc_Flashing) {
        // Already running: let the current phase run out rather than start it again.
        if (!m_flashTimer.isActive())
            m_flashTimer.start();
    } else {
        m_flashTimer.stop();
    }
    update();
}

void Led::setOnTime(int milliseconds) {
    if (!isValidPhaseTime(milliseconds))
        return;
    m_onTime = milliseconds;
    emit propertyChanged(QStringLiteral("OnTime"));
    darkenForNewTime();
}

void Led::setOffTime(int milliseconds) {
    if (!isValidPhaseTime(milliseconds))
        return;
    m_offTime = milliseconds;
    emit propertyChanged(QStringLiteral("OffTime"));
    darkenForNewTime();
}

void Led::darkenForNewTime() {
    // A lit flashing lamp goes dark at once; the phase already timed keeps its length and the
    // new time counts from the next phase on. Not while the form is being read in: uic and
    // QUiLoader apply the stored values in file order, and a time that follows "lit, flashing"
    // in the file would otherwise put the lamp out before anyone has seen it.
    if (m_designMode || !m_formReadIn)
        return;
    if (m_style == lc_Flashing && m_state == lc_On) {
        m_state = lc_Off;
        update();
    }
}

bool Led::event(QEvent* event) {
    // Polished just before it is first shown: from then on writes come from the running program.
    if (event->type() == QEvent::Polish)
        m_formReadIn = true;
    return QWidget::event(event);
}

void Led::flashTick() {
    if (m_designMode)
        return;
    if (m_state == lc_On) {
        m_state = lc_Off;
        m_flashTimer.setInterval(m_offTime);
    } else {
        m_state = lc_On;
        m_flashTimer.setInterval(m_onTime);
    }
    update();
}

void Led::ShowAbout() {
    LedAboutDialog dialog(window());
    dialog.exec();
}

QString Led::GetVersion() const {
    return QStringLiteral("%1.%2").arg(WINKLIGHT_VERSION_MAJOR).arg(WINKLIGHT_VERSION_MINOR);
}

QString Led::GetRevision() const {
    return QString::number(WINKLIGHT_VERSION_REVISION);
}

QImage Led::LedOn(int colour, qreal devicePixelRatio) {
    return lamp::litPicture(colour, devicePixelRatio);
}

QImage Led::LedOff(int index, qreal devicePixelRatio) {
    if (index == kClearLens)
        return lamp::clearPicture(devicePixelRatio);
    return lamp::darkPicture(index, devicePixelRatio);
}

QSize Led::sizeHint() const {
    return {kLedSide, kLedSide};
}

QImage Led::currentPicture() const {
    const qreal dpr = devicePixelRatioF();
    if (m_state == lc_On)
        return LedOn(m_colour, dpr);
    if (m_lensColour != lc_Coloured)
        return LedOff(kClearLens, dpr);
    return LedOff(m_colour, dpr);
}

void Led::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QRect(0, 0, kLedSide, kLedSide), currentPicture());
}

void Led::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    emit MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), float(at.x()), float(at.y()));
}

void Led::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    emit MouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()), float(at.x()), float(at.y()));
}

void Led::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    emit MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), float(at.x()), float(at.y()));
    const bool endsDoubleClick = m_releaseEndsDoubleClick;
    m_releaseEndsDoubleClick = false;
    if (event->button() == Qt::LeftButton && !endsDoubleClick && rect().contains(at.toPoint()))
        emit Click();
}

void Led::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Only the left button double-clicks; for the others the second press is a press.
        mousePressEvent(event);
        return;
    }
    m_releaseEndsDoubleClick = true;
    emit DblClick();
}

} // namespace brevant
