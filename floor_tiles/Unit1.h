// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The tile calculator window.
#pragma once

#include "calcframe/Unit1_Inter_1b.h"

namespace floor_tiles {

class TForm1 : public calcframe::TForm1 {
    Q_OBJECT
public:
    TForm1();

    calcframe::TBevel* Bevel1;
    calcframe::TShape* Shape1;
    calcframe::TLabel* Label1;
    calcframe::TEdit* EditSurf;
    calcframe::TLabel* Label6;

    calcframe::TBevel* Bevel2;
    calcframe::TShape* Shape2;
    calcframe::TLabel* Label4;
    calcframe::TEdit* EditLongDalle;
    calcframe::TLabel* Label8;
    calcframe::TShape* Shape3;
    calcframe::TLabel* Label3;
    calcframe::TEdit* EditLargDalle;
    calcframe::TLabel* Label9;
    calcframe::TShape* Shape4;
    calcframe::TLabel* Label2;
    calcframe::TEdit* EditDallesPaquet;

    void Button1Click() override;

protected:
    void FormCreateShading() override;

private:
    // The per-program values of the frame.
    static calcframe::TFrameSettings Frame();
};

}  // namespace floor_tiles
