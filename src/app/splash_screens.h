#pragma once
// The splash screens: the maker's SplashScreen (Factory, Agents and Engineering test
// editions, with the edition label) and the partner's SkarvikSplashScreen. Shown without
// waiting at start-up for at least the splash time, and modally with the "&Close" button as
// the "About" screen of the main form's "&Help" command.

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace brevant {

// The display time of an edition's splash screen at start-up: 1000 ms for Skarvik, 7000 ms
// for the others.
int SplashInterval(int edition);

// A colour in the platform's colour-number form (red + 256 * green + 65536 * blue).
QColor ColourFromCode(int code);

class SplashWindow : public QDialog {
    Q_OBJECT
public:
    // True once the display time has run out.
    bool SplashTimerOver() const { return m_timerOver; }
    // The edition's text colour as a colour number.
    virtual int GetTextColour() const = 0;

    QPushButton* closeButton() const { return m_command1; }
    QTimer* splashTimer() const { return m_splashTimer; }
    // The "&Help" form: the close button shown and the window modal.
    void ShowCloseButton();

protected:
    // Escape closes the window only when its close button shows: at start-up the splash
    // screen stays for its time.
    void keyPressEvent(QKeyEvent* event) override;

    // intervalMs: the display time (SplashInterval of the edition unless a shorter one is
    // wanted, for instance by the tests).
    SplashWindow(int intervalMs, QWidget* parent);
    // Every label of the window the given colour.
    void ColourLabels(int colourCode);
    QLabel* NewLabel(const QString& objectName, const QString& text, const QRect& geometry, int pointSize = 0,
                     bool bold = false);
    QLabel* NewPicture(const QString& objectName, const QImage& image, const QPoint& position);

    QPushButton* m_command1;

private:
    QTimer* m_splashTimer;
    bool m_timerOver = false;
};

class SplashScreen : public SplashWindow {
    Q_OBJECT
public:
    explicit SplashScreen(int intervalMs = 7000, QWidget* parent = nullptr);
    int GetTextColour() const override { return 96; } // red 96, green 0, blue 0

    // The label FactoryVersion: "Factory Version", "Agents Version" or "Engineering Test Version".
    void SetEditionLabel(const QString& text);
    QLabel* FactoryVersion() const { return m_factoryVersion; }
    // The picture shown (1 to 4) for the display's colour depth.
    int PictureNumber() const { return m_pictureNumber; }

private:
    QLabel* m_factoryVersion;
    int m_pictureNumber;
};

class SkarvikSplashScreen : public SplashWindow {
    Q_OBJECT
public:
    explicit SkarvikSplashScreen(int intervalMs = 1000, QWidget* parent = nullptr);
    int GetTextColour() const override { return 20480; } // red 0, green 80, blue 0
    int PictureNumber() const { return m_pictureNumber; }

private:
    int m_pictureNumber;
};

// The splash screen of the edition, loaded (its timer running), not yet shown. The maker's
// screen gets the edition's label. intervalMs below 0 means SplashInterval(edition).
SplashWindow* ChooseSplashScreen(int edition, int intervalMs = -1, QWidget* parent = nullptr);

// The colour depth of the screen a window shows on (the primary screen when none).
int ScreenColourDepth(const QWidget* window = nullptr);

} // namespace brevant
