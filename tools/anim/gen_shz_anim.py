#!/usr/bin/env python3
"""Writes the slot's particle file (the ingots falling over a full board) into the build's art tree (the
build runs it; nothing it writes is kept in res/).

    tools/anim/gen_shz_anim.py --out build/asan/art    writes art/res/Games/SHZ/MainGameScene/Sources/Plist/...

The ingot picture is drawn by the build (tools/art/tables/shz.json).
"""

import sys

from animout import dump, write

INGOTS = "Games/SHZ/MainGameScene/Sources/Plist/shz_YB.plist"

# Ingots falling from the top edge across the screen, for as long as the win panel shows a full board.
PARTICLES = {
    INGOTS: {
        "maxParticles": 120,
        "duration": -1,
        "emissionRate": 40,
        "life": 3.2,
        "lifeVar": 0.4,
        "angle": 270,
        "angleVar": 8,
        "speed": 120,
        "speedVar": 50,
        "gravity": [0, -220],
        "startColor": [255, 255, 255, 255],
        "endColor": [255, 255, 255, 255],
        "startSize": 44,
        "startSizeVar": 10,
        "endSize": -1,
        "startSpin": 0,
        "startSpinVar": 30,
        "endSpin": 0,
        "endSpinVar": 120,
        "positionVar": [570, 10],
        "blend": "normal",
        "texture": "Games/SHZ/MainGameScene/Sources/Plist/shz_YB.png",
        "positionType": "free"},
}


def outputs():
    return {name: dump(definition) + "\n" for name, definition in PARTICLES.items()}


def main(argv):
    return write(outputs(), argv, __file__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
