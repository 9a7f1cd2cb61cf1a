#pragma once
// ProgramVerifyForm: the small window in which the packet self-check shows its progress. It is
// the check's progress display: the check shows it, writes the percentage as it goes, lets the
// user interface breathe, and closes it. The operator cannot close it while the check runs.

#include "encoding/encoder_host.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;

namespace brevant {

class ProgramVerifyForm : public QDialog, public VerifyProgress {
    Q_OBJECT
public:
    explicit ProgramVerifyForm(QWidget* parent = nullptr);
    ~ProgramVerifyForm() override;

    // VerifyProgress
    void Begin() override;
    void Show(const std::string& text, int percent) override;
    void YieldEvents(int times) override;
    void End() override;

    QLabel* label() const { return m_label1; }
    QProgressBar* progressBar() const { return m_verifyProgress; }
    bool checking() const { return m_checking; }

    // Called from inside the check each time the interface is let through (tests watch the
    // window while the check runs).
    void SetYieldListener(std::function<void()> listener) { m_yieldListener = std::move(listener); }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_label1;
    QProgressBar* m_verifyProgress;
    bool m_checking = false;
    bool m_pointerSet = false;
    std::function<void()> m_yieldListener;
};

} // namespace brevant
