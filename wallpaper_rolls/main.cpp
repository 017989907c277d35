// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The wallpaper calculator program.
#include "calcframe/Unit1_Inter_1b.h"
#include "wallpaper_rolls/Unit1.h"

int main(int argc, char* argv[])
{
    return calcframe::RunCalculator<wallpaper_rolls::TForm1>(argc, argv);
}
