// For window tests: takes the application's message boxes instead of showing them, for as long
// as it exists.
#pragma once

#include <QStringList>

#include "application.h"

class MessageBoxRecorder {
public:
    MessageBoxRecorder()
    {
        calcframe::Application().SetPresenter([this](const calcframe::TApplication::MessageBoxData& box) { boxes << box; });
    }
    ~MessageBoxRecorder() { calcframe::Application().SetPresenter(nullptr); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    QStringList Texts() const
    {
        QStringList texts;
        for (const auto& box : boxes)
            texts << box.text;
        return texts;
    }

    QList<calcframe::TApplication::MessageBoxData> boxes;
};
