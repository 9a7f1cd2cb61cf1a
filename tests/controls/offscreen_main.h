#pragma once
// main() for the widget tests: without a display they run on the offscreen platform, so the
// test programs also work when started by hand or by ctest on a headless machine.

#include <QApplication>
#include <QtTest/QtTest>

#define BREVANT_WIDGET_TEST_MAIN(TestClass)                                                                            \
    int main(int argc, char** argv) {                                                                                  \
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))                  \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        QApplication app(argc, argv);                                                                                  \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
