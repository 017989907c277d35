# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The slope converter's window as a screen reader meets it: its entries of WINDOWS, read and
described by tests/calculators_accessibility_test.py."""

WINDOWS = {
    "roof_slope": {
        "button": "Convertir",
        "result": "Votre toit a une pente de 30.00 degrés, soit 57.74 pourcents.",
        "group": ("Conversion Degrés / Pourcents d'une pente de toit",
                  ["Pente en degrés (< 90 °)", "Pente en pourcents"],
                  ["Pente du toit en degrés :", "Pente du toit en poucentage :"]),
        "fields": {"Pente du toit en degrés :": "Pente du toit en degrés :",
                   "Pente du toit en poucentage :": "Pente du toit en poucentage :"},
    },
}
