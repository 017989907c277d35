// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "concrete_mix/concrete_calc.h"

#include <cstdint>

#include "calcframe/core/convertisseurs_utils.h"
#include "common/core/fpenv.h"

namespace concrete_mix {

using korvane::Extended;

namespace {

struct MixRow {
    int cement;  // kg per m3 of finished concrete or mortar
    int sand;
    int gravel;  // 0: mortar has no gravel
    const char* format;
};

const MixRow& RowOf(TUse use)
{
    static const MixRow kBeton1{
        300, 720, 1165,
        "Vous avez besoin de :\r * %f Kg de ciment, soit\r      %d sacs de 25 Kg ou %d sacs de 35 Kg\r"
        " * %f m3 de sable, soit %f Kg\r * %f m3 de graviers, soit %f Kg"};
    static const MixRow kBeton2{
        350, 680, 1175,
        "Vous aurez besoin de :\r * %f Kg de ciment, soit\r      %d sacs de 25 Kg ou %d sacs de 35 Kg\r"
        " * %f m3 de sable, soit %f Kg\r * %f m3 de graviers, soit %f Kg"};
    static const MixRow kMortier1{
        400, 680, 0,
        "Vous aurez besoin de :\r * %f Kg de ciment, soit\r      %d sacs de 25 Kg ou %d sacs de 35 Kg\r"
        " * %f m3 de sable, soit %f Kg"};
    switch (use) {
    case TUse::Beton1: return kBeton1;
    case TUse::Beton2: return kBeton2;
    case TUse::Mortier1: return kMortier1;
    }
    return kBeton1;
}

// Bulk ratios, the same for every use: m3 of sand per 720.2 kg, of gravel per 1165.2 kg.
constexpr Extended kSandVolume = 0.52L;
constexpr Extended kSandMass = 720.2L;
constexpr Extended kGravelVolume = 0.73L;
constexpr Extended kGravelMass = 1165.2L;

// value × perM3, rounded to hundredths in the direction in force.
double MassToHundredths(double volume, int perM3)
{
    return korvane::RoundTo(korvane::Narrow(korvane::FMul(volume, perM3)), -2);
}

double BulkVolume(double mass, Extended ratioVolume, Extended ratioMass)
{
    using namespace korvane;
    return RoundTo(Narrow(FDiv(FMul(ratioVolume, mass), ratioMass)), -2);
}

std::int32_t Bags(double cement, int bagKg)
{
    // A bag count beyond 32 bits (a pasted, absurd volume) is refused rather than wrapped.
    return korvane::CheckedInt32(korvane::Round(korvane::FDiv(cement, bagKg)));
}

}  // namespace

std::string ConcreteResultText(const std::string& volumeText, TUse use)
{
    using namespace korvane;
    const MixRow& row = RowOf(use);

    SetRoundMode(TRoundingMode::rmNearest);
    const double cement = MassToHundredths(TextToFloat(volumeText), row.cement);

    // From here on every operation rounds upward, and the direction stays so after the click.
    SetRoundMode(TRoundingMode::rmUp);
    const std::int32_t bags25 = Bags(cement, 25);
    const std::int32_t bags35 = Bags(cement, 35);

    const double sand = MassToHundredths(TextToFloat(volumeText), row.sand);
    const double sandVolume = BulkVolume(sand, kSandVolume, kSandMass);

    if (row.gravel == 0)
        return Format(row.format, {cement, bags25, bags35, sandVolume, sand});

    const double gravel = MassToHundredths(TextToFloat(volumeText), row.gravel);
    const double gravelVolume = BulkVolume(gravel, kGravelVolume, kGravelMass);
    return Format(row.format, {cement, bags25, bags35, sandVolume, sand, gravelVolume, gravel});
}

}  // namespace concrete_mix
