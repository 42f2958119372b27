#!/usr/bin/env python3
"""Writes the fishing table's seat and tip prefabs (Games/VUDA/Source/Prefab/Player/*.json and
Prefab/Tip/VUDA_Tip_Seat.json), the energy aura's particle file and the unused wave prefab from the
keyframe tables below, into the build's art tree (the build runs it; nothing it writes is kept in res/).

    tools/anim/gen_vuda_seat_anim.py --out build/asan/art    writes art/res/Games/VUDA/Source/Prefab/...

Each timeline is as long as its named animations' last frame, so that a range played to its end holds
there. Keyframes are (frame, value) pairs, linear. The pictures are drawn by the build
(tools/art/tables/vuda.json).
"""

import sys

from animout import dump, write

PREFAB = "Games/VUDA/Source/Prefab/"
IMAGE = "Games/VUDA/Source/Image/"
PLAYER_SHEET = IMAGE + "Player.plist"
BARREL_SHEET = IMAGE + "Barrel.plist"
ENERGY_SPARKS = IMAGE + "Player/vuda_cannon_energy.plist"
INFO_PANEL = IMAGE + "Player/vuda_player_info_bg.png"
INFO_INSETS = [30, 20, 125, 41]

ADDITIVE = [1, 1]  # one, one


# --- nodes -------------------------------------------------------------------------------------------


def node(name, children=(), position=(0, 0), **extra):
    n = {"kind": "Node", "name": name, "anchor": [0, 0], "position": list(position)}
    n.update(extra)
    if children:
        n["children"] = list(children)
    return n


def sprite(name, picture, position=(0, 0), anchor=(0.5, 0.5), children=(), **extra):
    n = {"kind": "Sprite", "name": name, "texture": picture, "anchor": list(anchor), "position": list(position)}
    n.update(extra)
    if children:
        n["children"] = list(children)
    return n


def text(name, words, size, position, **extra):
    n = {"kind": "Text", "name": name, "text": words, "fontSize": size, "anchor": [0.5, 0.5],
         "position": list(position)}
    n.update(extra)
    return n


def panel(name, size, anchor, children=()):
    n = {"kind": "ImageView", "name": name, "texture": INFO_PANEL, "capInsets": INFO_INSETS,
         "anchor": list(anchor), "size": list(size), "position": [0, 0]}
    if children:
        n["children"] = list(children)
    return n


# --- tracks ------------------------------------------------------------------------------------------


def keys(pairs):
    return [{"frame": f, "value": v} for f, v in pairs]


def alpha(path, pairs):
    return {"node": path, "property": "alpha", "keys": keys(pairs)}


def scale(path, pairs):
    return {"node": path, "property": "scale",
            "keys": keys([(f, s if isinstance(s, list) else [s, s]) for f, s in pairs])}


def turn(path, pairs):
    return {"node": path, "property": "rotationSkew", "keys": keys([(f, [r, r]) for f, r in pairs])}


def move(path, pairs):
    return {"node": path, "property": "position", "keys": keys([(f, list(p)) for f, p in pairs])}


def pictures(path, pairs):
    return {"node": path, "property": "texture", "keys": keys(pairs)}


def shown(path, pairs):
    return {"node": path, "property": "visible", "keys": keys(pairs)}


def prefab(root, sheets, duration, speed, sections, tracks):
    doc = {"type": "layout", "version": 1}
    if sheets:
        doc["spriteSheets"] = list(sheets)
    doc["root"] = root
    if duration is not None:
        doc["timeline"] = {"duration": duration, "speed": speed,
                           "sections": [{"name": n, "start": a, "end": b} for n, a, b in sections],
                           "tracks": list(tracks)}
    return doc


# --- the cannon --------------------------------------------------------------------------------------


def cannon():
    root = node("Node", [
        sprite("Background", "vuda_cannon_bg.png", (0, -12)),
        node("Node_Energy"),
        node("Node_Barrel", [
            sprite("Fire", "vuda_cannon_fire_1.png", (0, 53), scale=[1.2, 1.4], visible=False, blend=ADDITIVE),
            sprite("Sprite_Barrel", "vuda_barrel_1.png", (0, -32), anchor=(0.5, 0)),
            node("Node_Switch", position=(0, -2)),
        ]),
        sprite("Level", "vuda_cannon_level.png", (0, -32), children=[
            text("Text_Level", "--", 20, (40, 14), textColor=[255, 240, 160]),
        ]),
    ])
    tracks = [
        # "fire": the flash from frame 1 to 5, one picture a frame, and a recoil of the barrel.
        shown("Node_Barrel/Fire", [(0, False), (1, True), (6, False)]),
        pictures("Node_Barrel/Fire", [(f, "vuda_cannon_fire_%d.png" % f) for f in range(1, 6)]),
        scale("Node_Barrel/Sprite_Barrel", [(0, 1), (3, [1, 0.8]), (6, 1),
                                            # "switch": the barrel shrinks and comes back.
                                            (10, 1), (13, 0.8), (16, 1)]),
    ]
    return prefab(root, [PLAYER_SHEET, BARREL_SHEET], 16, 0.2, [("fire", 0, 6), ("switch", 10, 16)], tracks)


# --- the name plate and the empty seat ---------------------------------------------------------------


def info():
    root = node("Node", [
        panel("Info", (185, 81), (0, 0), [
            text("Text_Nickname", "---", 18, (92.5, 58), area=[170, 24], hAlign=1, vAlign=1),
            sprite("Icon", "vuda_player_info_coin.png", (40, 24)),
            text("Text_Coin", "---", 18, (56, 24), anchor=[0, 0.5], textColor=[255, 220, 90]),
        ]),
    ])
    return prefab(root, [PLAYER_SHEET], None, None, [], [])


def wait():
    root = node("Node", [
        node("Node_Info", [
            panel("Image", (185, 58), (0.5, 0.5)),
            text("Text", "等待加入", 21, (0, 0)),
        ], cascadeOpacity=True),
    ])
    # The plate breathes once every 50 frames and holds full from frame 40 to 50.
    tracks = [alpha("Node_Info", [(0, 255), (20, 25), (40, 255), (50, 255)])]
    return prefab(root, [PLAYER_SHEET], 50, 0.25, [("wait", 0, 50)], tracks)


# --- the energy aura and the change flash ------------------------------------------------------------


def energy():
    root = node("Node", [
        sprite("Glow_Wide", IMAGE + "Player/vuda_cannon_energy_2.png", (0, -52), blend=ADDITIVE, opacity=0),
        sprite("Glow_Turned", IMAGE + "Player/vuda_cannon_energy_3.png", (0, -48), blend=ADDITIVE,
               rotation=45, opacity=255),
        sprite("Spark_1", IMAGE + "Player/vuda_cannon_energy_1.png", (-30, -40), blend=ADDITIVE, opacity=0),
        sprite("Spark_2", IMAGE + "Player/vuda_cannon_energy_1.png", (30, -64), blend=ADDITIVE, opacity=0),
        {"kind": "Particle", "name": "Particle", "file": ENERGY_SPARKS, "blend": [770, 1], "anchor": [0.5, 0.5],
         "position": [0, 0]},
    ])
    tracks = [
        scale("Glow_Turned", [(0, 1), (13, 1.8)]),
        alpha("Glow_Turned", [(0, 255), (13, 0)]),
        scale("Glow_Wide", [(5, 1), (23, 1.6)]),
        alpha("Glow_Wide", [(0, 0), (5, 255), (13, 255), (23, 0)]),
    ]
    for spark in ("Spark_1", "Spark_2"):
        tracks += [
            alpha(spark, [(0, 0), (8, 0), (9, 255), (23, 50)]),
            scale(spark, [(9, 0.6), (23, 1.3)]),
            turn(spark, [(9, 0), (23, 10)]),
        ]
    return prefab(root, [], 23, 0.2, [("effect", 0, 23)], tracks)


def switch():
    root = node("Node", [
        sprite("Sprite_1", "vuda_cannon_switch_1.png", blend=ADDITIVE, scale=0.2, opacity=0),
        sprite("Sprite_2", "vuda_cannon_switch_2.png", blend=ADDITIVE, scale=0.2, opacity=0),
    ])
    tracks = [
        scale("Sprite_1", [(0, 0.2), (4, 1.2)]),
        alpha("Sprite_1", [(0, 0), (4, 255), (5, 0)]),
        turn("Sprite_1", [(0, 0), (4, 15)]),
        scale("Sprite_2", [(0, 0.2), (3, 1.2)]),
        alpha("Sprite_2", [(0, 0), (3, 255), (4, 0)]),
    ]
    return prefab(root, [PLAYER_SHEET], 5, 0.2, [("effect", 0, 5)], tracks)


# --- the seat tip ------------------------------------------------------------------------------------


def tip_seat():
    root = node("Node", [
        sprite("Sprite_0", IMAGE + "Tip/vuda_tip_seat_1.png", opacity=191),
        {"kind": "ImageView", "name": "Image_Mask", "texture": "Default/ImageFile.png", "anchor": [0.5, 0.5],
         "size": [1136, 640], "position": [0, 0], "color": [0, 0, 0], "opacity": 76},
        sprite("Sprite_1", IMAGE + "Tip/vuda_tip_seat_2.png", (0, 130)),
    ])
    tracks = [
        alpha("Sprite_0", [(0, 255), (30, 127), (60, 255)]),
        move("Sprite_1", [(0, (0, 120)), (30, (0, 140)), (60, (0, 120))]),
    ]
    return prefab(root, [], 60, 1, [("effect", 0, 60)], tracks)


# --- the wave (nothing shows it) ---------------------------------------------------------------------


def wave():
    root = node("Node", [sprite("Wave", IMAGE + "Tip/vuda_tip_surf.png", opacity=160)])
    tracks = [move("Wave", [(0, (0, 0)), (30, (0, 12)), (60, (0, 0))])]
    return prefab(root, [], 60, 0.5, [("wave", 0, 60)], tracks)


# --- the aura's sparks -------------------------------------------------------------------------------

PARTICLES = {
    ENERGY_SPARKS: {
        "maxParticles": 24, "life": 0.9, "lifeVar": 0.3, "angle": 90, "angleVar": 40, "speed": 46, "speedVar": 16,
        "gravity": [0, 0], "positionVar": [36, 10], "startColor": [255, 120, 60, 255],
        "startColorVar": [0, 40, 30, 0], "endColor": [255, 220, 120, 0], "startSize": 8, "startSizeVar": 3,
        "endSize": 2, "blend": "additive", "positionType": "grouped"},
}


def outputs():
    files = {
        PREFAB + "Player/VUDA_Player_Cannon.json": cannon(),
        PREFAB + "Player/VUDA_Player_Info.json": info(),
        PREFAB + "Player/VUDA_Player_Wait.json": wait(),
        PREFAB + "Player/VUDA_Player_Energy.json": energy(),
        PREFAB + "Player/VUDA_Player_Switch.json": switch(),
        PREFAB + "Tip/VUDA_Tip_Seat.json": tip_seat(),
        PREFAB + "Effect/Wave/VUDA_Wave.json": wave(),
    }
    files.update(PARTICLES)
    return {name: dump(doc) + "\n" for name, doc in files.items()}


def main(argv):
    return write(outputs(), argv, __file__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
