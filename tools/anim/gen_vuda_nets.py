#!/usr/bin/env python3
"""Writes the fishing table's four net prefabs (Games/VUDA/Source/Prefab/Net/VUDA_Net_0..3.json) into the
build's art tree (the build runs it; nothing it writes is kept in res/).

    tools/anim/gen_vuda_nets.py --out build/asan/art    writes art/res/Games/VUDA/Source/Prefab/Net/...

Each prefab is a root "Node" with one sprite "Sprite" centred on it and one timeline section "catch" that
shows one picture per frame, 20 frames a second. The pictures are drawn by the build
(tools/art/tables/vuda_nets.json).
"""

import sys

from animout import dump, write

OUT = "Games/VUDA/Source/Prefab/Net/"
SHEET = "Games/VUDA/Source/Image/Net.plist"
FRAMES = {0: 14, 1: 8, 2: 8, 3: 8}
SPEED = 0.3333


def picture(level, frame):
    return "vuda_net_%d_%02d.png" % (level, frame)


def net(level):
    last = FRAMES[level] - 1
    return {
        "type": "layout",
        "version": 1,
        "spriteSheets": [SHEET],
        "root": {"kind": "Node", "name": "Node", "anchor": [0, 0], "position": [0, 0], "children": [
            {"kind": "Sprite", "name": "Sprite", "texture": picture(level, 0), "anchor": [0.5, 0.5],
             "position": [0, 0]}]},
        "timeline": {
            "duration": last,
            "speed": SPEED,
            "sections": [{"name": "catch", "start": 0, "end": last}],
            "tracks": [{"node": "Sprite", "property": "texture",
                        "keys": [{"frame": f, "value": picture(level, f)} for f in range(last + 1)]}],
        },
    }


def main(argv):
    files = {OUT + "VUDA_Net_%d.json" % level: dump(net(level)) + "\n" for level in FRAMES}
    return write(files, argv, __file__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
