#pragma once
// The error-code message box shared by every part of the program, and the number-to-text
// form the reports use: a number that is not negative gets one leading space.

#include "common/operator.h"

#include <string>

namespace brevant {

inline std::string NumberText(long long value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

inline constexpr const char* kFatalErrorTitle = "Fatal Application Error !";

inline OperatorMessage ErrorCodeMessage(MsgButtons buttons, int code, const std::string& text) {
    return OperatorMessage{kFatalErrorTitle, "Unexpected Error : Code #" + NumberText(code) + "\r\r" + text,
                           MsgIcon::Critical, buttons};
}

// Shows the critical box with the error code and returns the button pressed.
inline MsgResult ShowErrorMessage(Operator& op, MsgButtons buttons, int code, const std::string& text) {
    return op.ask(ErrorCodeMessage(buttons, code, text));
}

} // namespace brevant
