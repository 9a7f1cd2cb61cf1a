#pragma once
// The add-MID dialog: the operator picks an existing country and a new country code (MID)
// for it. The up-down steps from free code to free code; the dialog refuses a code outside
// 1-999 or one already in use. While the dialog prepares its list of countries a small window
// shows the progress.

#include "entry/country_register.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace brevant {

class FieldEdit;
class UpDown;

class AddCountryProgressForm : public QWidget {
    Q_OBJECT
public:
    explicit AddCountryProgressForm(QWidget* parent = nullptr);

    // Bar at 0, nothing shown yet, window shown.
    void Load();
    // Shows p percent when its whole part is above the last one shown.
    void SetPercent(double percent);

    QProgressBar* bar() const { return m_bar; }
    QLabel* percentLabel() const { return m_percent; }
    // The percentages shown, in order (what the operator saw).
    const std::vector<int>& shown() const { return m_shown; }

private:
    QProgressBar* m_bar;
    QLabel* m_percent;
    double m_last = 0;
    std::vector<int> m_shown;
};

class AddCountryForm : public QDialog {
    Q_OBJECT
public:
    AddCountryForm(const CountryRegister& countries, int edition, QWidget* parent = nullptr);

    // Prepares the dialog (country list, codes) and leaves it hidden for the caller to show.
    // False when the dialog cannot be used (its private copy of the register could not be had).
    bool Load();

    int ExitCode = 1;
    int NewMIDCode = 0;
    int OldMIDCode = 0;
    bool UniqueChecked() const;

    int CurrentCode() const { return m_currentCode; }
    // The next code from the up-down's value in a direction (+1 up, -1 down) that is free in
    // the register, wrapping from 999 to 1 and back.
    int FindFreeCode(int direction) const;

    // The percentages the progress window showed while the dialog loaded.
    const std::vector<int>& progressShown() const { return m_progressShown; }

private:
    void BuildCountryCopy();
    void OkClick();
    void NewMidTextChanged(const QString& text);
    void UpDownChanged(int value, int direction);

    const CountryRegister& m_register;
    int m_edition;
    std::vector<CountryEntry> m_copy;
    int m_currentCode = 0;
    bool m_textUpdating = false;
    bool m_upDownUpdating = false;
    std::vector<int> m_progressShown;

    QComboBox* m_cbFlag;
    FieldEdit* m_txtNewMID;
    UpDown* m_udNewMID;
    QCheckBox* m_chkUnique;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_help;
};

} // namespace brevant
