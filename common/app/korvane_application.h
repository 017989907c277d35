// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The application object every program shares: its title, its message boxes, and the report of
// an error that escapes an event handler.
#pragma once

#include <QMessageBox>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

namespace korvane {

class TApplication {
public:
    // What a message box shows; tests may take the boxes instead of showing them.
    struct MessageBoxData {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };
    using Presenter = std::function<void(const MessageBoxData&)>;

    // For tests that run a whole program: when KORVANE_MESSAGE_LOG names a file, the message
    // boxes are written there (one line each, "icon|title|text") instead of waiting for a
    // click. Call once, after the QApplication exists.
    void Initialize();

    // The caption of the taskbar button and of every message box.
    QString Title() const { return title_; }
    void SetTitle(const QString& title);

    // The report of an error that escaped a handler: stop icon, the application title, the
    // message with a full stop appended after a last character above ".".
    void ShowException(const std::exception& error);
    // A message for the user: OK button only, no icon, captioned with the application title.
    void ShowMessage(const QString& text);

    // The same message, in a box that holds nothing up: owner and the rest of the program stay
    // usable while it is open, and it goes when it is closed or when owner goes. nullptr when
    // the presenter took the message instead.
    QMessageBox* ShowNotice(const QString& text, QWidget* owner);

    // nullptr restores the real, modal message boxes.
    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

private:
    void Present(const MessageBoxData& box);

    QString title_;
    Presenter presenter_;
};

TApplication& Application();

// The box Present shows: the text as plain text, an OK button, and wide enough for its caption.
std::unique_ptr<QMessageBox> MakeMessageBox(const TApplication::MessageBoxData& box, QWidget* parent);

// Runs an event handler so that no error leaves it: an escaping error is reported by the
// application object, the rest of the handler is skipped and the program goes on.
void ReportHandlerError(std::exception_ptr error) noexcept;

template <class Handler>
void Guarded(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        ReportHandlerError(std::current_exception());
    }
}

}  // namespace korvane
