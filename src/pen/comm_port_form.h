#pragma once
// CommPortForm, "Select Serial Port": the operator picks the pen's port among those that can
// be opened now; "&Ok" writes the choice to "Options"/"ProgramPort" (an empty value when no
// port was picked), "&Cancel" writes nothing. The caller reads the port back.

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace brevant {

class ProgrammingPen;

class CommPortForm : public QDialog {
    Q_OBJECT
public:
    CommPortForm(ProgrammingPen& pen, QWidget* owner = nullptr);

    // The port clicked last, 1-4; 0 when none.
    int ChosenPort() const { return m_chosenPort; }

    QGroupBox* Frame1 = nullptr;
    QRadioButton* optComPortOption[4] = {};
    QPushButton* Command1[2] = {};

private:
    void Accept();

    ProgrammingPen& m_pen;
    int m_chosenPort = 0;
};

// Shows the dialog modally over owner (the port dialog of OpenPenPort).
void ShowCommPortForm(ProgrammingPen& pen, QWidget* owner);

} // namespace brevant
