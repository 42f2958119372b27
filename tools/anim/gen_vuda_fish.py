#!/usr/bin/env python3
"""Writes the fishing table's six special-fish prefabs (Games/VUDA/Source/Prefab/Fish/VUDA_Fish_<kind>.json)
from the slot and keyframe tables below, into the build's art tree (the build runs it; nothing it writes is
kept in res/). Their backing images are drawn by the build (tools/art/tables/vuda_fish.json).

    tools/anim/gen_vuda_fish.py --out build/asan/art    writes art/res/Games/VUDA/Source/Prefab/Fish/...

A prefab: the root "Node", under it the body "Node_Fish", under that the slots "Node_1" .. "Node_n" at their
offsets (+y ahead of the fish), each with its backing image "Sprite_<i>" (none in VUDA_Fish_41). Colour and
opacity pass from the body down to the images. The timeline (20 frames a second) has "swim", where the
turning images go round once a loop, and "dead", where the body fades.
"""

import sys

from animout import dump, write

OUT = "Games/VUDA/Source/Prefab/Fish/"
SHEETS = "Games/VUDA/Source/Image/Fish/"
PREMULTIPLIED = [1, 771]  # one, one minus source alpha
SPEED = 0.3333

# Slot: offset, backing image, its size, whether it turns in "swim".
SMALL_22 = ("vuda_fish_22_01.png", (146, 146), True)
SMALL_23 = ("vuda_fish_23_01.png", (146, 146), True)
PREFABS = {
    22: [((0, 0), "vuda_fish_22_02.png", (259, 265), False)] +
        [(at,) + SMALL_22 for at in ((0, 120), (-110, -70), (110, -70))],
    23: [((0, 0), "vuda_fish_23_02.png", (259, 265), False)] +
        [(at,) + SMALL_23 for at in ((-100, 80), (-100, -80), (100, -80), (100, 80))],
    29: [((0, 0), "vuda_fish_29_01.png", (214, 211), True)],
    39: [((x, 0), "vuda_fish_39_01.png", (181, 180), True) for x in (-120, 0, 120)],
    40: [((x, 0), "vuda_fish_40_01.png", (180, 180), True) for x in (-180, -60, 60, 180)],
    41: [((0, 0), None, None, False)],
}

# Kind: (last frame of "swim", first and last frame of "dead", the opacity "dead" ends at).
TIMING = {22: (60, 61, 80, 24), 23: (60, 61, 80, 24), 39: (60, 61, 80, 24), 40: (60, 61, 80, 24),
          29: (50, 51, 70, 24), 41: (5, 6, 25, 25)}
RED = [255, 0, 0]


def plain(name, position, children, color=None):
    n = {"kind": "Node", "name": name, "anchor": [0, 0], "position": list(position), "cascadeOpacity": True,
         "cascadeColor": True, "children": children}
    if color:
        n["color"] = color
    return n


def backing(index, picture, size):
    return {"kind": "Sprite", "name": "Sprite_%d" % index, "texture": picture, "size": list(size),
            "blend": PREMULTIPLIED, "anchor": [0.5, 0.5], "position": [0, 0], "cascadeOpacity": True,
            "cascadeColor": True}


def prefab(kind):
    slots, turning = [], []
    red = RED if kind == 41 else None
    for i, (at, picture, size, turns) in enumerate(PREFABS[kind], start=1):
        children = [backing(i, picture, size)] if picture else []
        slots.append(plain("Node_%d" % i, at, children, red))
        if turns:
            turning.append("Node_Fish/Node_%d/Sprite_%d" % (i, i))
    swim_end, dead_start, dead_end, faded = TIMING[kind]
    tracks = [{"node": path, "property": "rotationSkew",
               "keys": [{"frame": 0, "value": [0, 0]}, {"frame": swim_end, "value": [360, 360]}]}
              for path in turning]
    tracks.append({"node": "Node_Fish", "property": "alpha",
                   "keys": [{"frame": dead_start, "value": 255}, {"frame": dead_end, "value": faded}]})
    doc = {"type": "layout", "version": 1}
    if kind != 41:
        doc["spriteSheets"] = [SHEETS + "%d.plist" % kind]
    doc["root"] = plain("Node", (0, 0), [plain("Node_Fish", (0, 0), slots, red)])
    doc["timeline"] = {"duration": dead_end, "speed": SPEED,
                       "sections": [{"name": "swim", "start": 0, "end": swim_end},
                                    {"name": "dead", "start": dead_start, "end": dead_end}],
                       "tracks": tracks}
    return doc


def outputs():
    return {OUT + "VUDA_Fish_%d.json" % kind: dump(prefab(kind)) + "\n" for kind in PREFABS}


def main(argv):
    return write(outputs(), argv, __file__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
