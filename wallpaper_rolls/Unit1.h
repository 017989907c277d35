// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The wallpaper calculator window.
#pragma once

#include "calcframe/Unit1_Inter_1b.h"

namespace wallpaper_rolls {

class TForm1 : public calcframe::TForm1 {
    Q_OBJECT
public:
    TForm1();

    calcframe::TShape* Shape1;
    calcframe::TShape* Shape2;
    calcframe::TShape* Shape3;
    calcframe::TShape* Shape4;
    calcframe::TBevel* Bevel1;
    calcframe::TBevel* Bevel2;
    calcframe::TLabel* Label1;
    calcframe::TLabel* Label3;
    calcframe::TLabel* Label4;
    calcframe::TLabel* Label16;
    calcframe::TLabel* Label2;
    calcframe::TLabel* Label15;
    calcframe::TLabel* Label11;
    calcframe::TLabel* Label6;
    calcframe::TLabel* Label8;
    calcframe::TLabel* Label9;
    calcframe::TLabel* Label7;
    calcframe::TEdit* EditLongMur;
    calcframe::TEdit* EditHautMur;
    calcframe::TEdit* _EditRaccords;
    calcframe::TEdit* EditLongR;
    calcframe::TEdit* EditLargR;

    void Button1Click() override;

protected:
    void FormCreateShading() override;

private:
    // The per-program values of the frame.
    static calcframe::TFrameSettings Frame();
    calcframe::TEdit* AddLengthField(const QString& name, const QString& underlineName, const QPoint& at,
                                     const QString& text, bool decimalMarkAtStart = false);
};

}  // namespace wallpaper_rolls
