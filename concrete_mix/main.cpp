// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The concrete and mortar calculator program.
#include "calcframe/Unit1_Inter_1b.h"
#include "concrete_mix/Unit1.h"

int main(int argc, char* argv[])
{
    return calcframe::RunCalculator<concrete_mix::TForm1>(argc, argv);
}
