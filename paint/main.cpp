// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The paint calculator program: built twice, as the wall and as the ceiling calculator, the
// variant named when building (PAINT_VARIANT).
#include "calcframe/Unit1_Inter_1b.h"
#include "common/app/program_start.h"
#include "paint/Unit1.h"

int main(int argc, char* argv[])
{
    if (const auto status = korvane::AnswerBeforeStart(argc, argv, KORVANE_PROGRAM_SUMMARY))
        return *status;
    return calcframe::RunCalculator<paint::TForm1>(argc, argv, paint::TVariant::PAINT_VARIANT);
}
