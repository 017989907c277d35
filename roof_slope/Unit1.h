// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The roof slope converter window.
#pragma once

#include "calcframe/Unit1_Inter_1b.h"

namespace roof_slope {

class TForm1 : public calcframe::TForm1 {
    Q_OBJECT
public:
    TForm1();

    QRadioButton* DegBtn;
    calcframe::TLabel* Label4;
    calcframe::TEdit* _EditDeg;
    calcframe::TLabel* Label6;
    QRadioButton* PourcBtn;
    calcframe::TLabel* Label1;
    calcframe::TEdit* _EditPourc;
    calcframe::TLabel* Label8;

    void Button1Click() override;
    // The mode switch, run when either radio button becomes selected.
    void DegBtnClick();

private:
    // The per-program values of the frame.
    static calcframe::TFrameSettings Frame();
};

}  // namespace roof_slope
