// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick of calculator_bench: Qt's own floor for a window that lays out text, a Qt
// Widgets window of a given size holding one label and one push button. A window with no text
// maps before Qt has read the desktop's font configuration; this one pays for that as a
// calculator does.
//   floor_window WIDTH HEIGHT
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(argc > 2 ? std::atoi(argv[1]) : 400, argc > 2 ? std::atoi(argv[2]) : 340);
    QLabel label(QStringLiteral("Combien de m3 souhaitez-vous faire ?"), &window);
    label.move(16, 16);
    QPushButton button(QStringLiteral("Calculer"), &window);
    button.move(16, 48);
    window.show();
    return app.exec();
}
