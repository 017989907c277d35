// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The concrete and mortar calculator window.
#pragma once

#include "calcframe/Unit1_Inter_1b.h"

namespace concrete_mix {

class TForm1 : public calcframe::TForm1 {
    Q_OBJECT
public:
    TForm1();

    calcframe::TLabel* Label1;
    calcframe::TEdit* EditVol;
    calcframe::TLabel* Label6;
    calcframe::TLabel* Label4;
    QRadioButton* Beton1;
    QRadioButton* Beton2;
    QRadioButton* Mortier1;

    void Button1Click() override;

private:
    // The per-program values of the frame.
    static calcframe::TFrameSettings Frame();
};

}  // namespace concrete_mix
