#pragma once
// The operator seam of the Qt-free core: every message box, question and beep the core
// raises goes through an Operator. The GUI renders it with real message boxes; tests and
// brevant-cli answer it from a script and keep a record of what was shown.

#include <deque>
#include <string>
#include <vector>

namespace brevant {

enum class MsgIcon { None, Information, Exclamation, Question, Critical };
enum class MsgButtons { Ok, OkCancel, RetryCancel, YesNo, YesNoCancel, AbortRetryIgnore };
enum class MsgResult { Ok, Cancel, Retry, Yes, No, Abort, Ignore };

struct OperatorMessage {
    std::string title;
    std::string text; // UTF-8; line breaks as the program writes them ("\r" or "\r\n")
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
};

class Operator {
public:
    virtual ~Operator() = default;
    // Shows a modal message and returns the button the operator chose.
    virtual MsgResult ask(const OperatorMessage& message) = 0;
    virtual void beep() = 0;
    // The save-file dialog: returns the chosen path, empty when the operator cancelled.
    // filter is in the usual "Description (*.ext)" form.
    virtual std::string chooseSaveFile(const std::string& title, const std::string& suggestedPath,
                                       const std::string& filter) = 0;
};

// The answer to a box nobody scripted: the one the Escape key gives (OK, Cancel, No, Abort),
// so an unexpected Retry/Cancel box can never loop forever in a test or a script.
inline MsgResult defaultAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgResult::Ok;
    case MsgButtons::OkCancel:
    case MsgButtons::RetryCancel:
    case MsgButtons::YesNoCancel:
        return MsgResult::Cancel;
    case MsgButtons::YesNo:
        return MsgResult::No;
    case MsgButtons::AbortRetryIgnore:
        return MsgResult::Abort;
    }
    return MsgResult::Ok;
}

// Answers from a queue (then the default answer) and records every message and beep.
class ScriptedOperator : public Operator {
public:
    std::deque<MsgResult> answers;
    std::vector<OperatorMessage> shown;
    int beeps = 0;
    std::deque<std::string> fileAnswers; // then "" (cancelled)
    std::vector<std::string> fileDialogTitles;

    MsgResult ask(const OperatorMessage& message) override {
        shown.push_back(message);
        if (!answers.empty()) {
            MsgResult r = answers.front();
            answers.pop_front();
            return r;
        }
        return defaultAnswer(message.buttons);
    }
    void beep() override { ++beeps; }
    std::string chooseSaveFile(const std::string& title, const std::string&, const std::string&) override {
        fileDialogTitles.push_back(title);
        if (fileAnswers.empty())
            return {};
        std::string r = fileAnswers.front();
        fileAnswers.pop_front();
        return r;
    }
};

// The program's one seam: windows and modules ask TheOperator(); the GUI installs its
// message-box renderer at start-up and tests install a ScriptedOperator.
inline Operator*& CurrentOperatorSlot() {
    static Operator* current = nullptr;
    return current;
}
inline void SetOperator(Operator* op) {
    CurrentOperatorSlot() = op;
}
inline Operator& TheOperator() {
    static ScriptedOperator fallback; // nothing installed: answer as Escape would, never block
    Operator* op = CurrentOperatorSlot();
    return op ? *op : fallback;
}

// Installs an operator for the lifetime of a scope (tests).
class ScopedOperator {
public:
    explicit ScopedOperator(Operator& op) : m_previous(CurrentOperatorSlot()) { SetOperator(&op); }
    ~ScopedOperator() { SetOperator(m_previous); }
    ScopedOperator(const ScopedOperator&) = delete;
    ScopedOperator& operator=(const ScopedOperator&) = delete;

private:
    Operator* m_previous;
};

} // namespace brevant
