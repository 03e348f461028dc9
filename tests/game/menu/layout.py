#!/usr/bin/python3
"""Writes layout.out: the bar placement and black bands the menu must give for every screen-shape
class and count of bar buttons, worked out from the placement rules in plain python.
    python3 tests/game/menu/layout.py > tests/game/menu/layout.out"""

STARTS = {1: (960, 235), 2: (870, 235), 3: (780, 235), 4: (690, 235), 5: (600, 235), 6: (520, 205), 7: (420, 175)}


# What the player and the shell print before the menu's lines.
START = ["[haptics] created generator 1 style 0", "[haptics] created generator 2 style 1",
         "[haptics] created generator 3 style 2", "[Skylark] Context ready. Display Driver: OpenGL (Standard)"]


def layout(ratio):
    return "L" if ratio in (2, 4) else "S" if ratio in (3, 5) else "T"


def fmt(value):
    value = round(value * 10000) / 10000
    return str(int(value)) if value == int(value) else repr(value)


print("\n".join(START))
for ratio in range(7):
    for exit_, max_, obb in [(0, 0, 0), (1, 0, 0), (1, 1, 0), (1, 1, 1)]:
        length = 3 + exit_ + max_ + obb
        start_x, start_y = STARTS.get(length, (0, 0))
        kind = layout(ratio)
        gap = 120 if length >= 7 else 150 if length == 6 else 180
        fixed = {"T": {"star": (1850, 55), "clue": (60, 55), "back": (1860, 55), "zisk": (1740, 60), "nesahat": (60, 55)},
                 "L": {"star": (1850, -55), "clue": (60, -55), "back": (1860, -55), "zisk": (1740, -50), "nesahat": (60, -55)},
                 "S": {"star": (1970, 55), "clue": (-60, 55), "back": (1970, 55), "zisk": (1860, 60), "nesahat": (-60, 55)}}[kind]
        steps = [["load"], ["ach"], ["about"]] + ([["gpSignIn"]] if obb else []) + ([["min", "max"]] if max_ else []) + \
                ([["close"]] if exit_ else [])
        parts = ["%s %d,%d" % (name, fixed[name][0], fixed[name][1]) for name in ("star", "clue", "back")]
        for i, names in enumerate(steps):
            for name in names:
                if kind == "S":
                    parts.append("%s 1970,%d" % (name, start_y + gap * i))
                else:
                    parts.append("%s %d,%d" % (name, start_x + 180 * i, -55 if kind == "L" else 55))
        print("ratio %d length %d: %s achZisk %d,%d nesahat %d,%d areas match" %
              (ratio, length, " ".join(parts), fixed["zisk"][0], fixed["zisk"][1], fixed["nesahat"][0], fixed["nesahat"][1]))

for ratio, w, h, cw, ch, xo, yo in [(2, 2048, 1536, 2048, 1152, 0, 192), (5, 2160, 1080, 1920, 1080, 120, 0),
                                    (1, 1920, 1200, 1920, 1080, 0, 60), (0, 1920, 1080, 1920, 1080, 0, 0)]:
    if ratio == 0:
        print("borders %d %d %d %d %d %d ratio 0: 0 pieces  shown false" % (w, h, cw, ch, xo, yo))
        continue
    sx, sy = w / cw, h / ch
    if yo > xo:
        black = [("black1", -30, -24, sx * 19.2 + 1.0208333333333333, sy * (yo / -70)),
                 ("black2", -30, 1104, sx * 19.2 + 1.0208333333333333, sy * (yo / 70))]
    else:
        black = [("black1", -24, -30, sx * (xo / -70), sy * 10.8 + 1.8148148148148149),
                 ("black2", 1944, -30, sx * (xo / 70), sy * 10.8 + 1.8148148148148149)]
    print("borders %d %d %d %d %d %d ratio %d: 12 pieces %s shown false" %
          (w, h, cw, ch, xo, yo, ratio, " | ".join("%s %d,%d %s %s" % (n, x, y, fmt(a), fmt(b)) for n, x, y, a, b in black)))
