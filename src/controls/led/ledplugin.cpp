#include "controls/led/ledplugin.h"

#include "controls/designer/storedvalues.h"
#include "controls/led/led.h"

#include <QIcon>
#include <QPixmap>
#include <QtDesigner/QDesignerFormEditorInterface>

namespace brevant {

LedDesignerPlugin::LedDesignerPlugin(QObject* parent) : QObject(parent) {}

QString LedDesignerPlugin::name() const {
    return QStringLiteral("brevant::Led");
}

QString LedDesignerPlugin::group() const {
    return QStringLiteral("Brevant Indicator Controls");
}

QString LedDesignerPlugin::toolTip() const {
    return QStringLiteral("Flashing LED indicator");
}

QString LedDesignerPlugin::whatsThis() const {
    return QStringLiteral("A round 16 x 16 indicator lamp in one of seven colours, steady or flashing.");
}

QString LedDesignerPlugin::includeFile() const {
    return QStringLiteral("controls/led/led.h");
}

QIcon LedDesignerPlugin::icon() const {
    return QIcon(QPixmap::fromImage(Led::LedOn(Led::lc_Red, 2.0)));
}

bool LedDesignerPlugin::isContainer() const {
    return false;
}

QWidget* LedDesignerPlugin::createWidget(QWidget* parent) {
    auto* led = new Led(parent);
    followDesignMode(led, [led](bool designMode) { led->setDesignMode(designMode); });
    return led;
}

bool LedDesignerPlugin::isInitialized() const {
    return m_initialized;
}

void LedDesignerPlugin::initialize(QDesignerFormEditorInterface* core) {
    if (m_initialized)
        return;
    m_initialized = true;
    auto* tracker = new StoredValueTracker(core);
    tracker->track(&Led::staticMetaObject, [] { return new Led; });
}

QString LedDesignerPlugin::domXml() const {
    return QStringLiteral(R"(<ui language="c++" displayname="Led">
 <widget class="brevant::Led" name="led"/>
</ui>
)");
}

WinklightDesignerCollection::WinklightDesignerCollection(QObject* parent) : QObject(parent) {
    m_widgets.append(new LedDesignerPlugin(this));
}

QList<QDesignerCustomWidgetInterface*> WinklightDesignerCollection::customWidgets() const {
    return m_widgets;
}

} // namespace brevant
