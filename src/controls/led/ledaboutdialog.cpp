#include "controls/led/ledaboutdialog.h"

#include "controls/led/led.h"
#include "controls/twips.h"

#include <QLabel>
#include <QPushButton>

namespace brevant {

namespace {

struct DemoLamp {
    int leftTwips;
    int topTwips;
    Led::e_lcColour colour;
    Led::e_lcState state;
    Led::e_lcStyle style;
    int onTime;
    int offTime;
};

// Places in twips, as the window was drawn up.
constexpr DemoLamp kDemoLamps[] = {
    {210, 105, Led::lc_Red, Led::lc_Off, Led::lc_Flashing, 500, 800},
    {210, 420, Led::lc_Green, Led::lc_On, Led::lc_Constant, 500, 500},
    {210, 735, Led::lc_Blue, Led::lc_Off, Led::lc_Flashing, 300, 200},
    {210, 1050, Led::lc_Yellow, Led::lc_Off, Led::lc_Flashing, 700, 300},
    {210, 1365, Led::lc_White, Led::lc_On, Led::lc_Flashing, 700, 300},
};

QRect twipsRect(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

} // namespace

QString aboutVersionLine(const QString& version, const QString& revision) {
    return QStringLiteral("Version %1, revision %2").arg(version, revision);
}

LedAboutDialog::LedAboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("LedAboutDialog"));
    setWindowTitle(QStringLiteral("About Winklight"));
    setModal(true);
    setFixedSize(twipsToPixels(5070), twipsToPixels(1680));

    int index = 0;
    Led* firstLamp = nullptr;
    for (const DemoLamp& demo : kDemoLamps) {
        auto* lamp = new Led(this);
        if (!firstLamp)
            firstLamp = lamp;
        lamp->setObjectName(QStringLiteral("demoLed%1").arg(++index));
        lamp->move(twipsToPixels(demo.leftTwips), twipsToPixels(demo.topTwips));
        lamp->setColour(demo.colour);
        lamp->setState(demo.state);
        lamp->setOnTime(demo.onTime);
        lamp->setOffTime(demo.offTime);
        lamp->setStyle(demo.style);
    }

    auto* title = new QLabel(QStringLiteral("Flashing LED ActiveX Control"), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    // The window was laid out for Arial's widths; Liberation Sans has the same metrics.
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSizeF(13.5);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setGeometry(twipsRect(570, 105, 4440, 435));

    auto* version = new QLabel(aboutVersionLine(firstLamp->GetVersion(), firstLamp->GetRevision()), this);
    version->setObjectName(QStringLiteral("versionLabel"));
    version->setGeometry(twipsRect(570, 540, 2800, 300));

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setGeometry(twipsRect(3570, 735, 1275, 435));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
}

} // namespace brevant
