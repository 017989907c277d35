# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The wallpaper calculator's window as a screen reader meets it: its entries of WINDOWS, read and
described by tests/calculators_accessibility_test.py."""

WINDOWS = {
    "wallpaper_rolls": {
        "button": "Calculer",
        "result": "Vous avez besoin de 19 lés (bandes).\nVous pouvez faire 3 lés (bandes) par rouleau.\n"
                  "Il vous faudra donc 7 rouleaux de papier peint.",
        "group": None,
        "fields": {"Longueur des murs à couvrir :": "Longueur des murs à couvrir :",
                   "Hauteur des murs à couvrir :": "Hauteur des murs à couvrir :",
                   "Largeur des raccords (facultatif) :": "Largeur des raccords (facultatif) :",
                   "Longueur d'un rouleau": "(Longueur x Hauteur) :",
                   "Largeur d'un rouleau": "Dimensions des rouleaux"},
    },
}
