#pragma once
// The Designer entry point of Bevelkit: a custom-widget collection that registers Line3DH and
// Line3DV.

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QObject>

#include <functional>

namespace brevant {

class LineDesignerPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    LineDesignerPlugin(Qt::Orientation orientation, std::function<void(QDesignerFormEditorInterface*)> initializeOnce,
                       QObject* parent);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QWidget* createWidget(QWidget* parent) override;
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface* core) override;
    QString domXml() const override;

private:
    Qt::Orientation m_orientation;
    std::function<void(QDesignerFormEditorInterface*)> m_initializeOnce;
    bool m_initialized = false;
};

class BevelkitDesignerCollection : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit BevelkitDesignerCollection(QObject* parent = nullptr);
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

private:
    void initializeOnce(QDesignerFormEditorInterface* core);

    QList<QDesignerCustomWidgetInterface*> m_widgets;
    bool m_initialized = false;
};

} // namespace brevant
