# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The tile calculator's window as a screen reader meets it: its entries of WINDOWS, read and
described by tests/calculators_accessibility_test.py."""

WINDOWS = {
    "floor_tiles": {
        "button": "Calculer",
        "result": "Vous avez besoin de 80 dalles.\nIl vous faudra donc 8 paquets de dalles.",
        "group": None,
        "fields": {"Surface à couvrir :": "Surface à couvrir :",
                   "Longueur d'un carreau": "Longueur d'un carreau",
                   "Largeur d'un carreau :": "Largeur d'un carreau :",
                   "Nombre de carreaux par paquet :": "Nombre de carreaux par paquet :"},
    },
}
