#pragma once
// SetupForm, "Setup And Options": the printer (the system's default printer, or one picked in
// the printer dialog), the serial port of the programming pen, and three options. "&Ok" checks
// the printer choice, applies it and writes every setting; "&Cancel" writes nothing. However
// the dialog closes, the printer choice in force afterwards is made current again, so a
// printer picked and then cancelled is undone.

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace brevant {

class ConfigurationStore;
class Line3DH;
class PrinterPlatform;
class ProgrammingPen;
class WrappedPrinter;
struct PrinterChoice;
struct Settings;

struct SetupContext {
    ProgrammingPen* pen = nullptr;               // required: port probes and PenPort
    ConfigurationStore* configuration = nullptr; // required
    Settings* settings = nullptr;                // required
    PrinterChoice* printers = nullptr;           // required
    WrappedPrinter* printer = nullptr;           // required
    // The printer dialog: shows the installed printers with the current one chosen and returns
    // the queue the operator picked, or an empty text when it was cancelled. Unset: Qt's print
    // dialog.
    std::function<std::string(QWidget* owner, const std::string& current)> printerDialog;
};

class SetupForm : public QDialog {
    Q_OBJECT
public:
    explicit SetupForm(const SetupContext& context, QWidget* owner = nullptr);

    // The pen port the dialog would store, 1-4 (0: none chosen).
    int SelectedPenPort() const { return m_selectedPenPort; }
    // The printer the dialog would use.
    const std::string& Device() const { return m_device; }
    const std::string& Driver() const { return m_driver; }
    const std::string& Port() const { return m_port; }

    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblPrinterName = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblPrinterPort = nullptr;
    Line3DH* Line3DH2 = nullptr;
    QCheckBox* optPrinterOption[1] = {};
    QPushButton* Command1[3] = {};
    QGroupBox* Frame2 = nullptr;
    QRadioButton* optComPortOption[4] = {};
    QGroupBox* Frame3 = nullptr;
    QCheckBox* optExtendedRecord = nullptr;
    QCheckBox* optAdvisorOn = nullptr;
    QGroupBox* Frame4 = nullptr;
    QCheckBox* optAllowAccuracySelect = nullptr;
    QGroupBox* Frame5 = nullptr;
    QCheckBox* optShowWelcomeScreen = nullptr;

public slots:
    void done(int result) override;

private:
    void BuildWindow();
    void Load();
    void DisplayPrinterSelection();
    void SelectNewPrinter();
    void Ok();
    bool PrinterChoiceAcceptable();
    void ApplyPrinterChoice();
    void ReapplyPrinterChoice();
    PrinterPlatform& Platform();
    // Shows a label's text, cut to the label's width when it is longer (the whole text as the
    // tooltip).
    static void ShowFitted(QLabel* label, const std::string& text, Qt::TextElideMode mode);

    SetupContext m_context;
    std::string m_device;
    std::string m_driver;
    std::string m_port;
    int m_selectedPenPort = 0;
};

// Qt's print dialog as the printer dialog: the queue picked, or empty when cancelled or when the
// pick is not an installed printer.
std::string ShowQtPrinterDialog(QWidget* owner, const std::string& current);

} // namespace brevant
