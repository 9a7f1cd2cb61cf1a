#pragma once
// A headless Qt Designer for the tests: the real form editor core with our plugins loaded, so a
// form can be opened, edited through Designer's own commands and saved the way Designer saves.

#include <QMap>
#include <QString>
#include <QVariant>

class QDesignerFormEditorInterface;
class QDesignerFormWindowInterface;
class QDesignerPropertyEditorInterface;
class QWidget;

class DesignerHost {
public:
    // pluginRoot holds a "designer" folder with the plugins to load.
    explicit DesignerHost(const QString& pluginRoot);
    ~DesignerHost();
    DesignerHost(const DesignerHost&) = delete;
    DesignerHost& operator=(const DesignerHost&) = delete;

    QDesignerFormEditorInterface* core() const { return m_core; }

    // A new form window holding the given .ui text; null when Designer refuses it.
    QDesignerFormWindowInterface* openForm(const QString& ui);
    // Sets a property the way the property editor does: as an undoable command on the selection.
    void editProperty(QDesignerFormWindowInterface* form, QWidget* widget, const QString& name, const QVariant& value);
    // What Designer writes to the .ui file.
    static QString save(QDesignerFormWindowInterface* form);

private:
    QDesignerFormEditorInterface* m_core = nullptr;
    QDesignerPropertyEditorInterface* m_propertyEditor = nullptr;
};

// The <property> elements of one widget of a .ui text: name -> the text of the value element
// (for example "brevant::Led::lc_Blue" or "300").
QMap<QString, QString> uiProperties(const QString& ui, const QString& widgetName);

// A minimal form: a QWidget holding one custom widget with the given properties (name -> a
// value element such as <number>300</number>).
QString uiForm(const QString& className, const QString& widgetName, const QString& header,
               const QMap<QString, QString>& propertyElements);
