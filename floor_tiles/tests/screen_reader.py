# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The tile calculator's window as a screen reader meets it, as tests/calculators_accessibility_test.py reads it: the calculate button,
the result after pressing it with the values at start, the radio group (question, buttons in
order, descriptions of the buttons) or None, and each field's screen-reader name with the text of
the label it is labelled by."""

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
