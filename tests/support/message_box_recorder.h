// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// For window tests: takes the application's message boxes instead of showing them, for as long
// as it exists.
#pragma once

#include <QStringList>

#include "common/app/korvane_application.h"

namespace korvane_test {

class MessageBoxRecorder {
public:
    MessageBoxRecorder()
    {
        korvane::Application().SetPresenter([this](const korvane::TApplication::MessageBoxData& box) { boxes << box; });
    }
    ~MessageBoxRecorder() { korvane::Application().SetPresenter(nullptr); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    QStringList Texts() const
    {
        QStringList texts;
        for (const auto& box : boxes)
            texts << box.text;
        return texts;
    }

    QList<korvane::TApplication::MessageBoxData> boxes;
};

}  // namespace korvane_test
