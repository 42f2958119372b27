#!/usr/bin/env python3
"""Writes the slot's particle files (the ingots falling over a full board, the coin burst and sweep of a
credit on the score, the sparkles over the title) into the build's art tree (the build runs it; nothing
it writes is kept in res/).

    tools/anim/gen_shz_anim.py --out build/asan/art    writes art/res/Games/SHZ/MainGameScene/Sources/Plist/...

The ingot picture is drawn by the build (tools/art/tables/shz.json).
"""

import sys

from animout import dump, write

INGOTS = "Games/SHZ/MainGameScene/Sources/Plist/shz_YB.plist"
BURST = "Games/SHZ/MainGameScene/Sources/Plist/shz_FJ.plist"
SWEEP = "Games/SHZ/MainGameScene/Sources/Plist/shz_jinbitexiao.plist"
SPARKLES = "Games/SHZ/MainGameScene/Sources/Plist/shz_ych_lizi.plist"
COIN = "Games/SHZ/MainGameScene/Sources/Plist/shz_jinbi.png"
STAR = "Games/SHZ/MainGameScene/Sources/Plist/shz_star.png"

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
    # Coins bursting out of the score label once.
    BURST: {
        "maxParticles": 40,
        "duration": 0.2,
        "emissionRate": 200,
        "life": 0.6,
        "lifeVar": 0.2,
        "angle": 90,
        "angleVar": 70,
        "speed": 180,
        "speedVar": 60,
        "gravity": [0, -400],
        "startColor": [255, 255, 255, 255],
        "endColor": [255, 255, 255, 0],
        "startSize": 24,
        "startSizeVar": 6,
        "endSize": 12,
        "startSpin": 0,
        "startSpinVar": 0,
        "endSpin": 0,
        "endSpinVar": 180,
        "positionVar": [20, 6],
        "blend": "normal",
        "texture": COIN,
        "positionType": "grouped"},
    # Sparks trailing the coin sweep across the label.
    SWEEP: {
        "maxParticles": 60,
        "duration": 0.5,
        "emissionRate": 120,
        "life": 0.4,
        "lifeVar": 0.1,
        "angle": 180,
        "angleVar": 20,
        "speed": 40,
        "speedVar": 20,
        "gravity": [0, 0],
        "startColor": [255, 240, 160, 255],
        "endColor": [255, 200, 60, 0],
        "startSize": 20,
        "startSizeVar": 6,
        "endSize": 4,
        "startSpin": 0,
        "startSpinVar": 0,
        "endSpin": 0,
        "endSpinVar": 0,
        "positionVar": [6, 10],
        "blend": "additive",
        "texture": STAR,
        "positionType": "free"},
    # Slow sparkles over the title.
    SPARKLES: {
        "maxParticles": 30,
        "duration": -1,
        "emissionRate": 8,
        "life": 2.0,
        "lifeVar": 0.6,
        "angle": 90,
        "angleVar": 30,
        "speed": 14,
        "speedVar": 8,
        "gravity": [0, 0],
        "startColor": [255, 240, 170, 220],
        "endColor": [255, 200, 80, 0],
        "startSize": 16,
        "startSizeVar": 6,
        "endSize": 6,
        "startSpin": 0,
        "startSpinVar": 0,
        "endSpin": 0,
        "endSpinVar": 0,
        "positionVar": [250, 30],
        "blend": "additive",
        "texture": STAR,
        "positionType": "free"},
}


def outputs():
    return {name: dump(definition) + "\n" for name, definition in PARTICLES.items()}


def main(argv):
    return write(outputs(), argv, __file__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
