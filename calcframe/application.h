// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The application object of a calculator program: the one every program shares (title, message
// boxes, the report of an error that escapes an event handler), with the calculators' look.
#pragma once

#include <QFont>
#include <QString>

#include <exception>
#include <utility>

#include "common/app/korvane_application.h"

namespace calcframe {

class TApplication {
public:
    using MessageBoxData = korvane::TApplication::MessageBoxData;
    using Presenter = korvane::TApplication::Presenter;

    // Loads the windows' font, takes the decimal separator from the user's numeric locale, sets
    // the program icon and readies the shared application object. Call once, after the
    // QApplication exists.
    void Initialize();

    QString Title() const { return korvane::Application().Title(); }
    void SetTitle(const QString& title) { korvane::Application().SetTitle(title); }
    void ShowException(const std::exception& error) { korvane::Application().ShowException(error); }
    void ShowMessage(const QString& text) { korvane::Application().ShowMessage(text); }
    void SetPresenter(Presenter presenter) { korvane::Application().SetPresenter(std::move(presenter)); }
};

TApplication& Application();

// The windows' font: 8 points, 11 pixels high on 13-pixel lines, drawn the same at every device
// pixel ratio. Loads the font files the first time.
QFont WindowFont();

using korvane::Guarded;
using korvane::MakeMessageBox;
using korvane::ReportHandlerError;

}  // namespace calcframe
