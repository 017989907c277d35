// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The concrete and mortar calculation, without any window: from the volume text and the chosen
// use to the result text.
#pragma once

#include <string>

namespace concrete_mix {

enum class TUse { Beton1, Beton2, Mortier1 };

// Computes the cement (kg and bags of 25 and 35 kg), sand and, for the two concretes, gravel
// for the volume text in cubic metres. The cement is computed to nearest; everything after it
// upward, and the direction is left upward. A text that is no number raises EConvertError with
// the direction left to nearest; floating-point faults raise their own errors.
std::string ConcreteResultText(const std::string& volumeText, TUse use);

}  // namespace concrete_mix
