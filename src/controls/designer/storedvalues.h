#pragma once
// Designer writes a property into the form file whenever its property sheet marks it "changed",
// and it marks every value the user ever edited or the file contained, defaults included. The
// form files of our controls hold only the values that differ from a new instance, so after each
// change to a form the tracker sets those marks of the controls' own properties to exactly
// "differs from the default".

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QDesignerFormEditorInterface;
class QDesignerFormWindowInterface;
class QWidget;

namespace brevant {

class StoredValueTracker : public QObject {
public:
    using DefaultFactory = std::function<QWidget*()>;

    // Lives as long as the Designer core it watches.
    explicit StoredValueTracker(QDesignerFormEditorInterface* core);
    ~StoredValueTracker() override;

    // Tracks every widget of the given class; makeDefault builds the instance whose values are
    // the defaults.
    void track(const QMetaObject* metaObject, DefaultFactory makeDefault);

    void syncForm(QDesignerFormWindowInterface* form);
    void syncWidget(QWidget* widget);

private:
    struct TrackedClass {
        const QMetaObject* metaObject;
        DefaultFactory makeDefault;
        std::unique_ptr<QWidget> defaults;
    };

    void watchForm(QDesignerFormWindowInterface* form);
    TrackedClass* trackedClassOf(const QWidget* widget);

    QDesignerFormEditorInterface* m_core;
    std::vector<TrackedClass> m_classes;
};

// Keeps a control's run-or-design flag equal to "sits on a form that Designer is editing" as
// the control is created and moved between parents. setDesignMode receives the flag.
void followDesignMode(QWidget* control, std::function<void(bool)> setDesignMode);

} // namespace brevant
