// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The tile calculator program.
#include "calcframe/Unit1_Inter_1b.h"
#include "common/app/program_start.h"
#include "floor_tiles/Unit1.h"

int main(int argc, char* argv[])
{
    if (const auto status = korvane::AnswerBeforeStart(argc, argv, KORVANE_PROGRAM_SUMMARY))
        return *status;
    return calcframe::RunCalculator<floor_tiles::TForm1>(argc, argv);
}
