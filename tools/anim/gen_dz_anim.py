#!/usr/bin/env python3
"""Writes the hold'em table's hand-type banners, winner glows and card flip (Games/DZ/Source/Effect/*.json)
and the glows' particle file from the keyframe tables below, into the build's art tree (the build runs it;
nothing it writes is kept in res/).

    tools/anim/gen_dz_anim.py --out build/asan/art    writes art/res/Games/DZ/Source/Effect/...

Keyframes are (frame, value) pairs, linear unless a key names an easing. The pictures are drawn by the build
(tools/art/tables/dz_effects.json).
"""

import sys

from animout import dump, write

OUT = "Games/DZ/Source/Effect/"
PICTURES = OUT + "xin_cuilan/"
SPARKS = PICTURES + "dzpk_txlz2.plist"

PREMULTIPLIED = [1, 771]  # one, one minus source alpha
ADDITIVE = [1, 1]  # one, one
ADDITIVE_ALPHA = [770, 1]  # source alpha, one

CUBIC_OUT = 8  # 1 - (1 - t)^3


# --- nodes -------------------------------------------------------------------------------------------


def node(name, children):
    return {"kind": "Node", "name": name, "anchor": [0, 0], "position": [0, 0], "cascadeOpacity": True,
            "cascadeColor": True, "children": list(children)}


def sprite(name, picture, size, position=(0, 0), blend=PREMULTIPLIED, **extra):
    n = {"kind": "Sprite", "texture": PICTURES + picture, "blend": blend, "size": list(size), "name": name,
         "anchor": [0.5, 0.5], "position": list(position), "cascadeOpacity": True, "cascadeColor": True}
    n.update(extra)
    return n


def sparks(name, position=(0, 0)):
    return {"kind": "Particle", "file": SPARKS, "blend": ADDITIVE_ALPHA, "name": name, "anchor": [0.5, 0.5],
            "position": list(position)}


# --- tracks ------------------------------------------------------------------------------------------


def keys(pairs, eases=None):
    out = []
    for f, v in pairs:
        key = {"frame": f, "value": v}
        if eases and f in eases:
            key["ease"] = eases[f]
        out.append(key)
    return out


def alpha(path, pairs):
    return {"node": path, "property": "alpha", "keys": keys(pairs)}


def scale(path, pairs, eases=None):
    return {"node": path, "property": "scale",
            "keys": keys([(f, s if isinstance(s, list) else [s, s]) for f, s in pairs], eases)}


def move(path, pairs):
    return {"node": path, "property": "position", "keys": keys([(f, list(p)) for f, p in pairs])}


def pictures(path, pairs):
    return {"node": path, "property": "texture", "keys": keys([(f, PICTURES + p) for f, p in pairs])}


def events(pairs):
    return {"property": "event", "keys": keys(pairs)}


def first_values(root, tracks):
    """A definition just built shows what its frame 0 shows: each driven node takes its track's first key."""
    by_name = {child["name"]: child for child in root["children"]}
    for track in tracks:
        target = by_name.get(track.get("node"))
        if target is None:
            continue
        first = track["keys"][0]["value"]
        if track["property"] == "alpha":
            target["opacity"] = first
        elif track["property"] == "scale":
            target["scale"] = first if first[0] != first[1] else first[0]
        elif track["property"] == "position":
            target["position"] = first
    return root


def layout(root, duration, speed, tracks):
    return {"type": "layout", "version": 1, "root": first_values(root, tracks),
            "timeline": {"duration": duration, "speed": speed, "sections": [], "tracks": list(tracks)}}


# --- hand-type banners -------------------------------------------------------------------------------

# Module, picture, picture size.
BANNERS = [
    ("dzpk_shunzi", "paixingdonghua5_1.png", (280, 104)),
    ("dzpk_tonghua", "paixingdonghua6_1.png", (251, 103)),
    ("dzpk_hulu", "paixingdonghua7_1.png", (510, 191)),
    ("dzpk_sitiao", "paixingdonghua8_1.png", (344, 237)),
    ("dzpk_tonghuashun", "paixingdonghua9_1.png", (525, 228)),
    ("dzpk_hjths", "paixingdonghua10_1.png", (608, 263)),
]

# Sparkles round the banner picture: place as a share of its half size, slant in degrees, first frame.
SPARKLES = [("sparkle1", (-0.72, 0.55), 25, 4), ("sparkle2", (0.78, 0.35), -35, 6),
            ("sparkle3", (0.35, -0.6), 50, 8)]


def banner(picture, size):
    w, h = size
    root = node("Node", [sprite("picture", picture, size)] + [
        sprite(name, "cl_dtan_sc_gx02.png", (64, 64), (round(x * w / 2, 2), round(y * h / 2, 2)), rotation=slant)
        for name, (x, y), slant, _ in SPARKLES])
    tracks = [
        scale("picture", [(0, 0.2), (4, 1.2), (6, 1.0)]),
        alpha("picture", [(0, 0), (2, 255)]),
    ] + [alpha(name, [(f, 0), (f + 4, 255), (f + 6, 0)]) for name, _, _, f in SPARKLES] + [events([(14, "last")])]
    return layout(root, 14, 0.2, tracks)


# --- winner glows ------------------------------------------------------------------------------------


def glow_on_seat():
    root = node("Node", [
        sprite("light", "dzpk_txdh_gx01.png", (106, 151), blend=ADDITIVE),
        sprite("frame", "dzpk_txdh_kuang2.png", (114, 159)),
        sprite("ring1", "dzpk_txdh_kuang3.png", (110, 155)),
        sprite("ring2", "dzpk_txdh_kuang3.png", (110, 155)),
        sprite("lamps", "dzpk_txdh_deng1.png", (120, 164)),
        sparks("sparks"),
    ])
    blinks = [(f, "dzpk_txdh_deng2.png") for f in (6, 10, 14, 18, 22)] + \
             [(f, "dzpk_txdh_deng1.png") for f in (8, 12, 16, 20)]
    tracks = [
        alpha("light", [(0, 0), (3, 76), (5, 76), (10, 0)]),
        alpha("frame", [(0, 0), (4, 255)]),
        scale("ring1", [(0, 1), (4, [1.15, 1.1]), (10, [1.2, 1.15])], eases={0: CUBIC_OUT}),
        alpha("ring1", [(0, 255), (4, 255), (10, 0)]),
        scale("ring2", [(3, 1), (14, [1.3, 1.2])]),
        alpha("ring2", [(2, 0), (3, 255), (14, 0)]),
        alpha("lamps", [(4, 0), (6, 255), (12, 255)]),
        pictures("lamps", sorted(blinks)),
    ]
    return layout(root, 22, 0.2, tracks)


def glow_with_word():
    root = node("Node", [
        sprite("frame", "dzpk_txdh_kuang.png", (108, 156)),
        sprite("word", "dzpk_txdh_ziti.png", (90, 26), (0, 69)),
        sparks("sparks", (0, -10)),
    ])
    tracks = [
        alpha("frame", [(0, 0), (4, 255), (16, 255)]),
        move("word", [(0, (0, 20)), (4, (0, 20)), (8, (0, 55)), (18, (0, 90))]),
        scale("word", [(0, 0.6), (4, 1)]),
        alpha("word", [(0, 0), (2, 255), (16, 255), (18, 0)]),
    ]
    doc = layout(root, 18, 0.2, tracks)
    # Built where the editor left it, above the frame; frame 0 moves it down to its start.
    doc["root"]["children"][1]["position"] = [0, 69]
    return doc


# --- card flip ---------------------------------------------------------------------------------------


def card_flip():
    root = node("Node", [sprite("card", "fanbaidonghua1_6.png", (80, 117))])
    tracks = [pictures("card", [(f, "fanbaidonghua1_%d.png" % (f + 1)) for f in range(6)]), events([(5, "last")])]
    return layout(root, 5, 0.4, tracks)


# --- the glows' sparks -------------------------------------------------------------------------------

# Golden sparks rising round a winner's seat, for as long as the glow is on screen.
PARTICLES = {
    SPARKS: {
        "maxParticles": 36, "life": 1.4, "lifeVar": 0.4, "angle": 90, "angleVar": 25, "speed": 38, "speedVar": 14,
        "gravity": [0, 10], "positionVar": [52, 70], "startColor": [255, 226, 120, 255],
        "startColorVar": [0, 20, 40, 0], "endColor": [255, 160, 50, 0], "startSize": 9, "startSizeVar": 4,
        "endSize": 3, "blend": "additive", "positionType": "grouped"},
}


# --- output ------------------------------------------------------------------------------------------


def outputs():
    files = {}
    for module, picture, size in BANNERS:
        files[OUT + module + ".json"] = dump(banner(picture, size)) + "\n"
    files[OUT + "dzpk_tx_yingpai2.json"] = dump(glow_on_seat()) + "\n"
    files[OUT + "dzpk_tx_yingpai1.json"] = dump(glow_with_word()) + "\n"
    files[OUT + "dzpk_fanpai.json"] = dump(card_flip()) + "\n"
    for name, definition in PARTICLES.items():
        files[name] = dump(definition) + "\n"
    return files


def main(argv):
    return write(outputs(), argv, __file__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
