#pragma once
// PrintProgressForm: the small window shown while the document selection prints. It names the
// document being printed, the printer and its port, and has the bar the documents advance.

#include "printing/document_printer.h"

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;

namespace brevant {

class PrintProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit PrintProgressForm(DocumentPrinter& printer, QWidget* parent = nullptr);
    ~PrintProgressForm() override;

    // The document being printed.
    void SetType(const QString& text);
    // The bar back to its start.
    void ResetProgress();
    // Paints the window now: printing keeps the event loop busy.
    void Refresh();

    PrintProgressBar* Bar() { return m_bar.get(); }
    QString What() const;
    QString PrinterName() const;
    QString PrinterPort() const;
    QProgressBar* ProgressBar() const { return m_pbProgress; }

private:
    QLabel* m_lblWhat;
    QLabel* m_lblPrinterName;
    QLabel* m_lblPrinterPort;
    QProgressBar* m_pbProgress;
    std::unique_ptr<PrintProgressBar> m_bar;
};

} // namespace brevant
