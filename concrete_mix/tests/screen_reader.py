# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The concrete calculator's window as a screen reader meets it: its entries of WINDOWS, read and
described by tests/calculators_accessibility_test.py."""

WINDOWS = {
    "concrete_mix": {
        "button": "Calculer",
        "result": "Vous avez besoin de :\n * 300.00 Kg de ciment, soit\n      12 sacs de 25 Kg ou 9 sacs de 35 Kg\n"
                  " * 0.52 m3 de sable, soit 720.00 Kg\n * 0.73 m3 de graviers, soit 1165.00 Kg",
        "group": ("Pour quelle utilisation souhaitez-vous faire du béton ou du mortier ?",
                  ["Fondations, scellement de piquets ou clôtures", "Béton tous usages : linteaux, poteaux", "Mortier"],
                  None),
        "fields": {"Combien de m3 souhaitez-vous faire ?": "Combien de m3 souhaitez-vous faire ?"},
    },
}
