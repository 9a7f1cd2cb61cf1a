#pragma once
// PrintInfoForm: the dialog in which the operator chooses the documents for the beacon just
// entered and prints them at once or previews them first. The Agents and Skarvik editions offer
// documents 1-4; the Factory and Engineering test editions add the factory programming record,
// which is always printed (greyed, it cannot be cleared). With the flag "000, UNPROGRAMMED" only
// the record is offered.

#include "printing/document_printer.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace brevant {

class PrintInfoForm : public QDialog {
    Q_OBJECT
public:
    // mainForm is hidden while the preview is open (the caller shows it again); may be null.
    PrintInfoForm(const PrintSession& session, QWidget* mainForm, QWidget* parent = nullptr);
    ~PrintInfoForm() override;

    // Check box of document 1-5.
    QCheckBox* PrintSelection(int documentType) const;
    // Command1(0) "&Print", Command1(1) "&Cancel", Command1(2) "Print Pre&view".
    QPushButton* Command(int index) const;
    QGroupBox* Frame() const { return m_frame; }
    // Whether document 1-5 will be printed: its box is ticked or greyed.
    bool Selected(int documentType) const;

    // The commands of the three buttons.
    void Print();
    void Preview();

private:
    void Box5Clicked();

    PrintSession m_session;
    QWidget* m_mainForm;
    int m_highest;
    QGroupBox* m_frame;
    std::array<QCheckBox*, 6> m_boxes{}; // 1-5
    std::array<QPushButton*, 3> m_commands{};
};

} // namespace brevant
