# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The two paint calculators' windows as a screen reader meets them: their entries of WINDOWS, read
and described by tests/calculators_accessibility_test.py."""

PAINT_SUPPORTS = ["Plâtre", "Crépi / Brique", "Parpaing", "Papier peint", "Fibre de verre"]
PAINT_QUESTION = "Sur quel type de support souhaitez-vous peindre :"
PAINT_FIELDS = {
    "Surface à peindre :": "Surface à peindre :",
    "Nombre de couches à passer :": "Nombre de couches à passer :",
    "Rendement du pot de peinture :": "Rendement du pot de peinture :",
}
OPENINGS = "Surface des portes et fenêtres à ne pas couvrir :"

WINDOWS = {
    "wall_paint": {
        "button": "Calculer",
        "result": "Vous avez besoin de 2 litres de peinture.",
        "group": (PAINT_QUESTION, PAINT_SUPPORTS, None),
        "fields": dict(PAINT_FIELDS, **{OPENINGS: OPENINGS}),
    },
    "ceiling_paint": {
        "button": "Calculer",
        "result": "Vous avez besoin de 2 litres de peinture.",
        "group": (PAINT_QUESTION, PAINT_SUPPORTS, None),
        "fields": PAINT_FIELDS,
    },
}
