// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The paint calculator window, one class for both programs: the wall with its doors and windows
// deducted, or the ceiling without them. Each program hands its variant to the window.
#pragma once

#include <cstdint>

#include "calcframe/Unit1_Inter_1b.h"
#include "paint/paint_calc.h"

namespace paint {

// The support factor of the chosen support: 1 (plaster) from the window's creation, and the Tag
// of the last chosen support whose factor differed. Only the calculation reads it.
extern std::int32_t CoefSupport;

class TForm1 : public calcframe::TForm1 {
    Q_OBJECT
public:
    explicit TForm1(TVariant variant);

    TVariant Variant() const { return variant_; }

    calcframe::TBevel* Bevel1;
    calcframe::TShape* Shape1;
    calcframe::TLabel* Label1;
    calcframe::TEdit* EditSurf;
    calcframe::TLabel* Label6;
    // The openings row: the wall only (nullptr in the ceiling).
    calcframe::TShape* Shape8 = nullptr;
    calcframe::TLabel* Label8 = nullptr;
    calcframe::TEdit* _EditSurfMoins = nullptr;
    calcframe::TLabel* Label9 = nullptr;
    calcframe::TShape* Shape3;
    calcframe::TLabel* Label2;
    calcframe::TEdit* EditCouches;
    calcframe::TBevel* Bevel2;
    calcframe::TShape* Shape2;
    calcframe::TLabel* Label4;
    QRadioButton* Choix5;
    QRadioButton* Choix1;
    QRadioButton* Choix2;
    QRadioButton* Choix3;
    QRadioButton* Choix4;
    calcframe::TBevel* Bevel3;
    calcframe::TShape* Shape6;
    calcframe::TLabel* Label3;
    calcframe::TEdit* EditRdt;
    calcframe::TLabel* Label5;
    calcframe::TLabel* Label7;

    // A support button's factor.
    static std::int32_t Tag(const QRadioButton* button);

    void Button1Click() override;
    void Choix5Click(QRadioButton* sender);

protected:
    void FormCreateSetup() override;
    void FormCreateShading() override;

private:
    // The per-program values of the frame, for either variant.
    static calcframe::TFrameSettings Frame(TVariant variant);
    QRadioButton* AddSupport(const QString& name, const QString& caption, const QPoint& at, std::int32_t tag,
                             bool checked);

    const TVariant variant_;
};

}  // namespace paint
