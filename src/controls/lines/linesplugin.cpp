#include "controls/lines/linesplugin.h"

#include "controls/designer/storedvalues.h"
#include "controls/lines/line3d.h"
#include "controls/lines/linesaboutdialog.h"

#include <QApplication>
#include <QIcon>
#include <QtDesigner/QDesignerFormEditorInterface>

namespace brevant {

LineDesignerPlugin::LineDesignerPlugin(Qt::Orientation orientation,
                                       std::function<void(QDesignerFormEditorInterface*)> initializeOnce,
                                       QObject* parent)
    : QObject(parent), m_orientation(orientation), m_initializeOnce(std::move(initializeOnce)) {}

QString LineDesignerPlugin::name() const {
    return m_orientation == Qt::Horizontal ? QStringLiteral("brevant::Line3DH") : QStringLiteral("brevant::Line3DV");
}

QString LineDesignerPlugin::group() const {
    return QStringLiteral("Brevant Indicator Controls");
}

QString LineDesignerPlugin::toolTip() const {
    return m_orientation == Qt::Horizontal ? QStringLiteral("Horizontal 3D line") : QStringLiteral("Vertical 3D line");
}

QString LineDesignerPlugin::whatsThis() const {
    return QStringLiteral("A two-pixel separator line in the 3D colours of the user's scheme.");
}

QString LineDesignerPlugin::includeFile() const {
    return QStringLiteral("controls/lines/line3d.h");
}

QIcon LineDesignerPlugin::icon() const {
    return QIcon(bevelkitIcon(QApplication::palette(), 2.0));
}

bool LineDesignerPlugin::isContainer() const {
    return false;
}

QWidget* LineDesignerPlugin::createWidget(QWidget* parent) {
    if (m_orientation == Qt::Horizontal)
        return new Line3DH(parent);
    return new Line3DV(parent);
}

bool LineDesignerPlugin::isInitialized() const {
    return m_initialized;
}

void LineDesignerPlugin::initialize(QDesignerFormEditorInterface* core) {
    if (m_initialized)
        return;
    m_initialized = true;
    m_initializeOnce(core);
}

QString LineDesignerPlugin::domXml() const {
    if (m_orientation == Qt::Horizontal)
        return QStringLiteral(R"(<ui language="c++" displayname="Line3DH">
 <widget class="brevant::Line3DH" name="line3DH"/>
</ui>
)");
    return QStringLiteral(R"(<ui language="c++" displayname="Line3DV">
 <widget class="brevant::Line3DV" name="line3DV"/>
</ui>
)");
}

BevelkitDesignerCollection::BevelkitDesignerCollection(QObject* parent) : QObject(parent) {
    const auto once = [this](QDesignerFormEditorInterface* core) { initializeOnce(core); };
    m_widgets.append(new LineDesignerPlugin(Qt::Horizontal, once, this));
    m_widgets.append(new LineDesignerPlugin(Qt::Vertical, once, this));
}

QList<QDesignerCustomWidgetInterface*> BevelkitDesignerCollection::customWidgets() const {
    return m_widgets;
}

void BevelkitDesignerCollection::initializeOnce(QDesignerFormEditorInterface* core) {
    if (m_initialized)
        return;
    m_initialized = true;
    auto* tracker = new StoredValueTracker(core);
    tracker->track(&Line3DH::staticMetaObject, [] { return new Line3DH; });
    tracker->track(&Line3DV::staticMetaObject, [] { return new Line3DV; });
}

} // namespace brevant
