// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A calculator program for the print tests: its window prints as soon as it shows, and presses
// "Quitter" as soon as the print shows that it is pending. Argument: the print module. The
// program must then end by itself, having told nothing and left no job.
#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

#include "calcframe/Unit1_Inter_1b.h"
#include "calcframe/application.h"

using namespace calcframe;

namespace {

class PrintedForm : public TForm1 {
public:
    PrintedForm()
        : TForm1({QStringLiteral("Calculatrice d'essai"), QStringLiteral("Première ligne\rseconde ligne"),
                  QStringLiteral("Calculer"), QStringLiteral("Remplissez les champs puis appuyez sur \"Calculer\"."),
                  399, 300, 32, 162, 158, 83, 251})
    {
        FinishCreate({});
    }
    void Button1Click() override {}
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Application().Initialize();
    if (argc != 2)
        return 2;
    TForm1::SetPrintBackend(MakePrintModuleBackend(argv[1]));
    PrintedForm form;
    form.show();
    QTimer::singleShot(0, &form, [&form] { form.BtnPrint->click(); });
    // The box shows while the print is pending, and stays as long as it is.
    QTimer pending;
    pending.setInterval(20);
    QObject::connect(&pending, &QTimer::timeout, &form, [&] {
        const auto* box = form.findChild<QProgressDialog*>();
        if (box && box->isVisible()) {
            pending.stop();
            form.BtnQuit->click();
        }
    });
    pending.start();
    return app.exec();
}
