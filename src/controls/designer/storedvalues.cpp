#include "controls/designer/storedvalues.h"

#include <QEvent>
#include <QMetaProperty>
#include <QWidget>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QExtensionManager>

namespace brevant {

StoredValueTracker::StoredValueTracker(QDesignerFormEditorInterface* core) : QObject(core), m_core(core) {
    QDesignerFormWindowManagerInterface* manager = core->formWindowManager();
    if (!manager)
        return;
    connect(manager, &QDesignerFormWindowManagerInterface::formWindowAdded, this, &StoredValueTracker::watchForm);
    for (int i = 0; i < manager->formWindowCount(); ++i)
        watchForm(manager->formWindow(i));
}

StoredValueTracker::~StoredValueTracker() = default;

void StoredValueTracker::track(const QMetaObject* metaObject, DefaultFactory makeDefault) {
    m_classes.push_back({metaObject, std::move(makeDefault), nullptr});
}

void StoredValueTracker::watchForm(QDesignerFormWindowInterface* form) {
    // Every edit, undo and redo passes through the form's command history and ends in changed();
    // a loaded form announces its widgets as they become managed.
    connect(form, &QDesignerFormWindowInterface::changed, this, [this, form] { syncForm(form); });
    connect(form, &QDesignerFormWindowInterface::widgetManaged, this, &StoredValueTracker::syncWidget);
    connect(form, &QDesignerFormWindowInterface::mainContainerChanged, this, [this, form] { syncForm(form); });
}

StoredValueTracker::TrackedClass* StoredValueTracker::trackedClassOf(const QWidget* widget) {
    for (TrackedClass& tracked : m_classes)
        if (widget->metaObject() == tracked.metaObject)
            return &tracked;
    return nullptr;
}

void StoredValueTracker::syncForm(QDesignerFormWindowInterface* form) {
    QWidget* container = form->mainContainer();
    if (!container)
        return;
    const QList<QWidget*> widgets = container->findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        if (form->isManaged(widget))
            syncWidget(widget);
}

void StoredValueTracker::syncWidget(QWidget* widget) {
    TrackedClass* tracked = trackedClassOf(widget);
    if (!tracked)
        return;
    auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(m_core->extensionManager(), widget);
    if (!sheet)
        return;
    if (!tracked->defaults)
        tracked->defaults.reset(tracked->makeDefault());

    // Only the control's own properties: QWidget's are Designer's business.
    const QMetaObject* meta = widget->metaObject();
    for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isStored() && !property.isDesignable())
            continue;
        const int index = sheet->indexOf(QString::fromLatin1(property.name()));
        if (index < 0)
            continue;
        sheet->setChanged(index, property.read(widget) != property.read(tracked->defaults.get()));
    }
}

namespace {

class DesignModeFollower : public QObject {
public:
    DesignModeFollower(QWidget* control, std::function<void(bool)> setDesignMode)
        : QObject(control), m_control(control), m_setDesignMode(std::move(setDesignMode)) {
        control->installEventFilter(this);
        update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_control && event->type() == QEvent::ParentChange)
            update();
        return false;
    }

private:
    void update() { m_setDesignMode(QDesignerFormWindowInterface::findFormWindow(m_control) != nullptr); }

    QWidget* m_control;
    std::function<void(bool)> m_setDesignMode;
};

} // namespace

void followDesignMode(QWidget* control, std::function<void(bool)> setDesignMode) {
    new DesignModeFollower(control, std::move(setDesignMode));
}

} // namespace brevant
