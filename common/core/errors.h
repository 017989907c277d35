// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Errors raised by the calculators' core and reported by the window's error wrapper.
#pragma once

#include <stdexcept>
#include <string>

namespace korvane {

// Base of every error the programs raise themselves; the message is shown to the user as is
// (UTF-8 text).
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
    // The whole message: what() stops at the first NUL byte, which a pasted text may hold.
    std::string Message() const { return message_; }

private:
    std::string message_;
};

// A text that is no number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Faults of the floating-point unit. They are detected from the status flags after the
// operation (traps stay masked), and reporting one resets the unit to the process default.
class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Division par zéro en virgule flottante") {}
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Opération en virgule flottante incorrecte") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Débordement en virgule flottante") {}
};

// The printer is missing or failed.
class EPrinter : public Exception {
public:
    using Exception::Exception;
};

// The text an error box shows for a message: a full stop is appended when the last character
// comes after "." in the character order (so "…correcte" gains one, "…lancée." does not).
std::string ErrorReportText(const std::string& message);

}  // namespace korvane
