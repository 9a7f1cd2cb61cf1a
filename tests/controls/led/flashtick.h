#pragma once
// Drives a Led's flash timer by hand: the next tick is delivered at once instead of waited for.

#include "controls/led/led.h"

#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>

inline QTimer* flashTimerOf(const brevant::Led& led) {
    return led.findChild<QTimer*>(QStringLiteral("flashTimer"));
}

// False when the lamp's timer is not running, so there is no tick to give.
inline bool tick(brevant::Led& led) {
    QTimer* timer = flashTimerOf(led);
    if (!timer || !timer->isActive())
        return false;
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
    return true;
}
