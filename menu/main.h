// The launcher window: plays the menu movie in the Flash control and reacts to its commands.
#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "ShockwaveFlash.h"

namespace menu {

class TfmMain : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate.
    TfmMain();

    QPushButton* Button1;
    TShockwaveFlash* FlashControl = nullptr;

    void FormCreate();
    void Button1Click();
    void FlashFSCommand(const QString& command, const QString& args);

    // Set when start-up gave up: the program ends with exit code 0 before showing the window.
    bool Terminated() const { return terminated_; }
    // The window covers the whole virtual desktop.
    bool FullScreen() const { return full_screen_; }

    // The program's own path, from which the control file, the movie and the settings file are
    // found; tests may set another.
    static QString ProgramPath();
    static void SetProgramPath(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool terminated_ = false;
    bool full_screen_ = false;
    bool centred_ = false;
};

}  // namespace menu
