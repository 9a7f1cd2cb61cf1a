#include "designerhost.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QWidget>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>
#include <QtDesigner/QDesignerPropertyEditorInterface>

DesignerHost::DesignerHost(const QString& pluginRoot) {
    QCoreApplication::addLibraryPath(pluginRoot);
    QDesignerComponents::initializeResources();
    m_core = QDesignerComponents::createFormEditor(nullptr);
    QDesignerComponents::initializePlugins(m_core);
    // The integration expects a property editor to talk to, as in the Designer application.
    m_propertyEditor = QDesignerComponents::createPropertyEditor(m_core, nullptr);
    m_core->setPropertyEditor(m_propertyEditor);
    new QDesignerIntegration(m_core, m_core);
}

DesignerHost::~DesignerHost() {
    QDesignerFormWindowManagerInterface* manager = m_core->formWindowManager();
    while (manager->formWindowCount() > 0)
        delete manager->formWindow(0);
    delete m_propertyEditor;
    delete m_core;
}

QDesignerFormWindowInterface* DesignerHost::openForm(const QString& ui) {
    QDesignerFormWindowInterface* form = m_core->formWindowManager()->createFormWindow(nullptr);
    if (!form->setContents(ui)) {
        delete form;
        return nullptr;
    }
    m_core->formWindowManager()->setActiveFormWindow(form);
    return form;
}

void DesignerHost::editProperty(QDesignerFormWindowInterface* form, QWidget* widget, const QString& name,
                                const QVariant& value) {
    form->clearSelection(false);
    form->selectWidget(widget, true);
    form->cursor()->setProperty(name, value);
}

QString DesignerHost::save(QDesignerFormWindowInterface* form) {
    return form->contents();
}

QMap<QString, QString> uiProperties(const QString& ui, const QString& widgetName) {
    QMap<QString, QString> properties;
    QDomDocument document;
    if (!document.setContent(ui))
        return properties;
    const QDomNodeList widgets = document.elementsByTagName(QStringLiteral("widget"));
    for (int i = 0; i < widgets.size(); ++i) {
        const QDomElement widget = widgets.at(i).toElement();
        if (widget.attribute(QStringLiteral("name")) != widgetName)
            continue;
        for (QDomElement property = widget.firstChildElement(QStringLiteral("property")); !property.isNull();
             property = property.nextSiblingElement(QStringLiteral("property")))
            properties.insert(property.attribute(QStringLiteral("name")),
                              property.firstChildElement().text().trimmed());
    }
    return properties;
}

QString uiForm(const QString& className, const QString& widgetName, const QString& header,
               const QMap<QString, QString>& propertyElements) {
    QString properties;
    for (auto it = propertyElements.cbegin(); it != propertyElements.cend(); ++it)
        properties += QStringLiteral("   <property name=\"%1\">%2</property>\n").arg(it.key(), it.value());
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form</class>
 <widget class="QWidget" name="Form">
  <property name="geometry"><rect><x>0</x><y>0</y><width>240</width><height>120</height></rect></property>
  <widget class="%1" name="%2">
   <property name="geometry"><rect><x>15</x><y>20</y><width>100</width><height>16</height></rect></property>
%4  </widget>
 </widget>
 <customwidgets>
  <customwidget><class>%1</class><extends>QWidget</extends><header>%3</header></customwidget>
 </customwidgets>
</ui>
)")
        .arg(className, widgetName, header, properties);
}
