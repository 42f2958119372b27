#!/usr/bin/env python3
"""Writes the fishing table's catch effects, prize and coin prefabs and their particle files from the
node and keyframe tables below, into the build's art tree (the build runs it; nothing it writes is kept in
res/). Their pictures and the score font are drawn by the build (tools/art/tables/vuda_effects.json).

    tools/anim/gen_vuda_effects.py --out build/asan/art    writes art/res/Games/VUDA/Source/Prefab/Effect/...

Keyframes are (frame, value) pairs, linear unless a key names an easing. Every prefab has one section,
"effect"; none carries frame events or removes itself.
"""

import sys

from animout import dump, write

FISH = "Games/VUDA/Source/Prefab/Effect/Fish/"
REWARD = "Games/VUDA/Source/Prefab/Effect/Reward/"
IMAGES = "Games/VUDA/Source/Image/Effect/Fish/"
SHEET = "Games/VUDA/Source/Image/Effect/Fish.plist"
PARTICLES = "Games/VUDA/Source/Particle/Effect/Fish/"
FONT = "Games/VUDA/Source/Font/fish_num_fnt.fnt"

ADDITIVE = [1, 1]
PREMULTIPLIED = [1, 771]
STRAIGHT = [770, 771]
QUAD_IN, QUAD_OUT = 4, 5


# --- nodes -------------------------------------------------------------------------------------------


def plain(name, children=(), **extra):
    n = {"kind": "Node", "name": name, "anchor": [0, 0], "position": [0, 0], "cascadeOpacity": True,
         "cascadeColor": True, "children": list(children)}
    n.update(extra)
    return n


def sprite(name, texture, size, blend=PREMULTIPLIED, **extra):
    n = {"kind": "Sprite", "name": name, "texture": texture, "size": list(size), "blend": blend,
         "anchor": [0.5, 0.5], "position": [0, 0], "cascadeOpacity": True, "cascadeColor": True}
    n.update(extra)
    return n


def particle(name, file, blend):
    return {"kind": "Particle", "name": name, "file": PARTICLES + file, "blend": blend, "anchor": [0.5, 0.5],
            "position": [0, 0]}


def keys(pairs, eases=None):
    out = []
    for f, v in pairs:
        key = {"frame": f, "value": v}
        if eases and f in eases:
            key["ease"] = eases[f]
        out.append(key)
    return out


def track(node, prop, pairs, eases=None, tween=True):
    t = {"node": node, "property": prop, "keys": keys(pairs, eases)}
    if not tween:
        for key in t["keys"]:
            key["tween"] = False
    return t


def scale(node, pairs):
    return track(node, "scale", [(f, [s, s]) for f, s in pairs])


def turn(node, pairs):
    return track(node, "rotationSkew", [(f, [r, r]) for f, r in pairs])


def layout(root, duration, speed, tracks, section="effect", sheets=None):
    doc = {"type": "layout", "version": 1}
    if sheets:
        doc["spriteSheets"] = sheets
    doc["root"] = root
    doc["timeline"] = {"duration": duration, "speed": speed,
                       "sections": [{"name": section, "start": 0, "end": duration}], "tracks": tracks}
    return doc


def first_opacity(node, tracks, path):
    """A node shows what frame 0 shows: transparent until its first alpha key when that key is 0."""
    for t in tracks:
        if t["node"] == path and t["property"] == "alpha":
            node["opacity"] = t["keys"][0]["value"]
        if t["node"] == path and t["property"] == "scale":
            node["scale"] = t["keys"][0]["value"][0]
    return node


# --- bursts ------------------------------------------------------------------------------------------


def burst(number):
    ring = IMAGES + "vuda_effect_fish_01.png"
    parts, tracks = [], []
    if number in (2, 3):
        for name, start in (("buyu_swbz_gx01_5", 0), ("buyu_swbz_gx01_5_0", 3)):
            parts.append(sprite(name, ring, (400, 400)))
            tracks += [scale(name, [(start, 0.2), (start + 2, 2.5), (start + 8, 4)]),
                       track(name, "alpha", [(start, 0), (start + 2, 178), (start + 4, 178), (start + 8, 0)])]
    parts.append(sprite("glow", IMAGES + "vuda_effect_fish_04.png", (974, 1000)))
    tracks += [scale("glow", [(0, 0.01), (7, 2)]),
               track("glow", "alpha", [(0, 0), (2, 178 if number == 1 else 255), (7, 0)])]
    if number == 1:
        parts.append(sprite("ring", IMAGES + "vuda_effect_fish_03.png", (542, 542), ADDITIVE))
        tracks += [scale("ring", [(1, 0.08), (8, 5)]), track("ring", "alpha", [(0, 0), (1, 178), (6, 178), (8, 0)])]
        parts.append(particle("Particle_1", "vuda_burst_1.plist", PREMULTIPLIED))
    if number == 2:
        parts.append(particle("Particle_2", "vuda_burst_2.plist", STRAIGHT))
    if number == 3:
        parts.append(sprite("by_df_gx02_7", IMAGES + "vuda_effect_fish_02.png", (112, 114), ADDITIVE, scale=10))
        tracks.append(track("by_df_gx02_7", "alpha", [(0, 0), (2, 255), (4, 0)]))
        parts += [particle("Particle_1", "by_swbz_jinbi.plist", STRAIGHT),
                  particle("Particle_3", "by_swbz_xing.plist", PREMULTIPLIED),
                  particle("Particle_4", "by_swbz_yanwu.plist", ADDITIVE)]
    for part in parts:
        first_opacity(part, tracks, part["name"])
    return layout(plain("Node", parts), 8 if number == 1 else 11, 0.2, tracks)


# --- rays --------------------------------------------------------------------------------------------


def ray(colour):
    frames = ["vuda_effect_flash_%s_%02d.png" % (colour, n) for n in range(1, 5)]
    root = plain("Node", [sprite("Sprite", frames[0], (200, 50), anchor=[0, 0.5])])
    tracks = [track("Sprite", "texture", [(f, frames[f]) for f in range(4)])]
    return layout(root, 3, 0.1667, tracks, sheets=[SHEET])


# --- freeze ------------------------------------------------------------------------------------------

SHARD_ENDS = [(0, 200), (83.8333, 191.3085), (163.3655, 154.7665), (206.3571, 92.429), (230.0039, 38.6925),
              (225.7052, -36.5423), (199.9095, -96.7289), (161.2155, -165.5135), (75.2347, -193.4572), (0, -200),
              (-68.7814, -199.9061), (-144.02, -165.5145), (-197.756, -94.5789), (-202.0549, -38.6924),
              (-219.2501, 32.2429), (-191.3071, 77.3848), (-146.1665, 156.9164), (-77.3839, 193.458)]


def freeze():
    shards = [sprite("Sprite_%d" % i, "vuda_effect_freeze_1.png", (47, 230), anchor=[0.5, 0])
              for i in range(len(SHARD_ENDS))]
    tracks = [track("Sprite", "alpha", [(0, 255), (15, 127), (30, 255), (50, 127), (65, 0)]),
              track("Node_Sword", "alpha", [(0, 76), (22, 153), (43, 0)])]
    tracks += [track("Node_Sword/Sprite_%d" % i, "position", [(0, [0, 0]), (43, list(end))])
               for i, end in enumerate(SHARD_ENDS)]
    root = plain("Node", [sprite("Sprite", "vuda_effect_freeze_2.png", (153, 145)),
                          plain("Node_Sword", shards, opacity=76)])
    return layout(root, 65, 0.5, tracks, sheets=[SHEET])


# --- score plate -------------------------------------------------------------------------------------


def neon():
    ring = IMAGES + "vuda_neon_2.png"
    parts = [sprite("ring_a", ring, (101, 101), ADDITIVE), sprite("ring_b", ring, (101, 101), ADDITIVE),
             sprite("by_baofen_diban_1", IMAGES + "vuda_neon_1.png", (174, 174)),
             {"kind": "TextBMFont", "name": "Text", "font": FONT, "text": "0", "anchor": [0.5, 0.5],
              "position": [0, 0]}]
    tracks = [scale("ring_a", [(0, 1.2), (14, 2.5)]), track("ring_a", "alpha", [(0, 0), (5, 255), (8, 255), (14, 0)]),
              scale("ring_b", [(6, 1.2), (20, 2.5)]), track("ring_b", "alpha", [(6, 0), (11, 255), (14, 255), (20, 0)]),
              turn("by_baofen_diban_1", [(0, 0), (24, 360)]), turn("Text", [(0, 0), (8, 30), (16, -30), (24, 0)])]
    for part in parts:
        first_opacity(part, tracks, part["name"])
    return layout(plain("Node", parts), 24, 0.2, tracks)


# --- prize -------------------------------------------------------------------------------------------

# 13 stars over the plate, within about 250 px of its centre: place and first frame (five waves).
STARS = [((-190, 120), 8), ((150, 170), 8), ((40, -150), 8), ((-230, -40), 12), ((210, 30), 12), ((-60, 200), 12),
         ((120, -200), 16), ((-150, -180), 16), ((240, 140), 16), ((0, 90), 20), ((-240, 180), 20), ((190, -120), 20),
         ((60, 230), 22)]


def bulbs():
    """The 35 marquee bulbs in the plate's own coordinates (529 x 462, origin bottom-left): a row of ten
    along the bottom, eight across below the middle, two up each side and an arch of thirteen; alternate
    ones go to "deng1" (18) and "deng2" (17)."""
    w, h = 529, 462
    points = [(40 + i * (w - 80) / 9, 30) for i in range(10)]
    points += [(70 + i * (w - 140) / 7, 185) for i in range(8)]
    points += [(22, 100 + i * 70) for i in range(2)] + [(w - 22, 100 + i * 70) for i in range(2)]
    import math
    for i in range(13):
        a = math.pi * i / 12
        points.append((w / 2 - math.cos(a) * (w / 2 - 30), 250 + math.sin(a) * (h - 280)))
    rounded = [(round(x, 1), round(y, 1)) for x, y in points]
    return rounded[0::2], rounded[1::2]


def prize():
    light = IMAGES + "vuda_effect_prize_light.png"
    star = IMAGES + "vuda_effect_prize_start.png"
    odd, even = bulbs()
    # The bulb groups lie over the plate, centred on the root like it.
    shift = lambda p: [round(p[0] - 264.5, 1), round(p[1] - 231, 1)]
    text = {"kind": "TextBMFont", "name": "Text_Money", "font": FONT, "text": "0", "anchor": [0.5, 0.5],
            "position": [0, 0], "scale": 1.4}
    plate = sprite("Bg", IMAGES + "vuda_effect_prize_bg.png", (529, 462), scale=0.01,
                   children=[plain("Node_Money", [text], position=[265, 104])])
    stars = [sprite("star_%d" % i, star, (64, 64), ADDITIVE, position=list(p), scale=0.2, opacity=0)
             for i, (p, _) in enumerate(STARS)]
    root = plain("Node", [
        sprite("sun", IMAGES + "vuda_effect_prize_sun.png", (640, 640), scale=1.5, opacity=0),
        plate,
        plain("xing", stars),
        plain("deng1", [sprite("bulb_%d" % i, light, (28, 28), ADDITIVE, position=shift(p), scale=1.2)
                        for i, p in enumerate(odd)], opacity=0),
        plain("deng2", [sprite("bulb_%d" % i, light, (28, 28), ADDITIVE, position=shift(p), scale=1.2)
                        for i, p in enumerate(even)], opacity=0),
    ])
    tracks = [track("sun", "alpha", [(3, 0), (8, 255)]), turn("sun", [(3, 0), (30, 90)]),
              scale("Bg", [(0, 0.01), (4, 1.1), (6, 0.9), (8, 1.0)]), track("Bg", "alpha", [(0, 255), (2, 255)])]
    for i, (_, s) in enumerate(STARS):
        name = "xing/star_%d" % i
        tracks += [scale(name, [(s, 0.2), (s + 8, 1.0)]), turn(name, [(s, 0), (s + 8, 30)]),
                   track(name, "alpha", [(s, 0), (s + 4, 255), (s + 8, 0)])]
    tracks += [track("deng1", "alpha", [(8, 0), (9, 255), (14, 255), (15, 0), (20, 255), (21, 0), (26, 255), (27, 0)]),
               track("deng2", "alpha", [(7, 0), (8, 255), (9, 0), (14, 0), (15, 255), (20, 255), (21, 0), (26, 0),
                                        (27, 255)])]
    return layout(root, 30, 0.2, tracks)


# --- coin -----------------------------------------------------------------------------------------


def coin():
    frames = ["vuda_reward_1_%02d.png" % n for n in range(1, 13)]
    root = plain("Node", [sprite("Sprite", frames[2], (46, 46), position=[0, 91])])
    pictures = [(5 * i, frames[i]) for i in range(12)] + [(60, frames[0])]
    bounce = track("Sprite", "position", [(0, [0, 0]), (20, [0, 100]), (30, [0, 0]), (40, [0, 50]), (45, [0, 0])],
                   eases={0: QUAD_OUT, 20: QUAD_IN, 30: QUAD_OUT, 40: QUAD_IN})
    return layout(root, 60, 0.8333, [track("Sprite", "texture", pictures), bounce],
                  sheets=["Games/VUDA/Source/Image/Effect/Reward.plist"])


# --- particles ---------------------------------------------------------------------------------------

SPARK = IMAGES + "vuda_particle_spark.png"
BURST = {"duration": 0.3, "life": 0.7, "lifeVar": 0.25, "angle": 90, "angleVar": 180, "positionType": "grouped",
         "texture": SPARK}
PARTICLE_FILES = {
    "vuda_burst_1.plist": dict(BURST, maxParticles=40, speed=220, speedVar=80, startColor=[255, 240, 170, 255],
                               endColor=[255, 150, 40, 0], startSize=14, startSizeVar=6, endSize=4, blend="additive"),
    "vuda_burst_2.plist": dict(BURST, maxParticles=60, speed=260, speedVar=90, startColor=[170, 230, 255, 255],
                               endColor=[80, 140, 255, 0], startSize=16, startSizeVar=6, endSize=4, blend="additive"),
    "by_swbz_jinbi.plist": dict(BURST, maxParticles=30, speed=300, speedVar=100, gravity=[0, -420],
                                startColor=[255, 215, 60, 255], endColor=[255, 170, 20, 120], startSize=18,
                                startSizeVar=4, endSize=14, startSpinVar=180, endSpin=360, blend="normal",
                                texture=IMAGES + "vuda_particle_coin.png"),
    "by_swbz_xing.plist": dict(BURST, maxParticles=40, duration=0.5, speed=160, speedVar=60,
                               startColor=[255, 255, 220, 255], endColor=[255, 230, 120, 0], startSize=12,
                               startSizeVar=5, endSize=2, blend="additive",
                               texture=IMAGES + "vuda_effect_prize_start.png"),
    "by_swbz_yanwu.plist": dict(BURST, maxParticles=24, life=1.1, speed=70, speedVar=30, startColor=[200, 220, 255, 70],
                                endColor=[150, 170, 220, 0], startSize=60, startSizeVar=20, endSize=120,
                                blend="additive", texture=IMAGES + "vuda_particle_smoke.png"),
}


# --- output ------------------------------------------------------------------------------------------


def outputs():
    files = {FISH + "VUDA_Effect_Fish_%d.json" % n: dump(burst(n)) + "\n" for n in (1, 2, 3)}
    files[FISH + "VUDA_Effect_Flash_Blue.json"] = dump(ray("blue")) + "\n"
    files[FISH + "VUDA_Effect_Flash_Pink.json"] = dump(ray("pink")) + "\n"
    files[FISH + "VUDA_Effect_Freeze.json"] = dump(freeze()) + "\n"
    files[FISH + "VUDA_Effect_Neon.json"] = dump(neon()) + "\n"
    files[FISH + "VUDA_Effect_Prize.json"] = dump(prize()) + "\n"
    files[REWARD + "VUDA_Reward_1.json"] = dump(coin()) + "\n"
    for name, definition in PARTICLE_FILES.items():
        files[PARTICLES + name] = dump(definition) + "\n"
    return files


def main(argv):
    return write(outputs(), argv, __file__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
