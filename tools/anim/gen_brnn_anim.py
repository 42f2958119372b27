#!/usr/bin/env python3
"""Writes the bull table's settlement panels and table effects (Games/BRNN/anim/*.json) and their particle
definitions from the keyframe tables below, into the build's art tree (the build runs it; nothing it writes
is kept in res/).

    tools/anim/gen_brnn_anim.py --out build/asan/art    writes art/res/Games/BRNN/anim/...

Keyframes are (frame, value) pairs; every tweened key is linear. Images named without a folder are frames
of the panels' sprite sheet; the pictures and the sheet are drawn by the build
(tools/art/tables/brnn_anim.json).
"""

import sys

from animout import dump, write

OUT = "Games/BRNN/anim/"
ANIM = "Games/BRNN/anim/bairenchang/"
SHEET = ANIM + "jiesuandonghua/jiesuan/jiesuandonghua.plist"
DIGITS = ANIM + "jiesuandonghua/shengli/"
EFFECTS = ANIM + "brctouxiangjiangchitx/"
TRANSPARENT = ANIM + "transparent.png"
FACES = "Modules/Public/Source/Image/Public_touxiangsucai1_%d.png"

ADDITIVE = [1, 1]  # one, one
ADDITIVE_ALPHA = [770, 1]  # source alpha, one
PREMULTIPLIED = [1, 771]  # one, one minus source alpha
SCREEN = [1, 769]  # one, one minus source colour
DEST_ALPHA = [772, 771]  # destination alpha, one minus source alpha

BOTTOM = [0.5, 0]
LEFT = [0, 0.5]
CENTRE = [0.5, 0.5]


# --- nodes -------------------------------------------------------------------------------------------


def common(n, name, position, anchor, extra):
    n.update({"name": name, "anchor": list(anchor), "position": list(position),
              "cascadeOpacity": True, "cascadeColor": True})
    n.update(extra)
    return n


def node(name, children=(), position=(0, 0), **extra):
    n = common({"kind": "Node"}, name, position, [0, 0], extra)
    n["children"] = list(children)
    return n


def sprite(name, texture, size, position=(0, 0), blend=None, anchor=CENTRE, children=(), **extra):
    n = {"kind": "Sprite", "texture": texture}
    if blend:
        n["blend"] = blend
    n["size"] = list(size)
    common(n, name, position, anchor, extra)
    if children:
        n["children"] = list(children)
    return n


def image(name, texture, size, position=(0, 0), **extra):
    return common({"kind": "ImageView", "texture": texture, "size": list(size)}, name, position, CENTRE, extra)


def text(name, value, size, position, **extra):
    return common({"kind": "Text", "text": value, "fontSize": size, "hAlign": 1, "vAlign": 1}, name, position,
                  CENTRE, extra)


def particle(name, file, position, blend, **extra):
    return common({"kind": "Particle", "file": file, "blend": blend}, name, position, CENTRE, extra)


# --- tracks ------------------------------------------------------------------------------------------


def keys(pairs):
    return [{"frame": f, "value": v} for f, v in pairs]


def alpha(path, pairs):
    return {"node": path, "property": "alpha", "keys": keys(pairs)}


def scale(path, pairs):
    return {"node": path, "property": "scale", "keys": keys([(f, s if isinstance(s, list) else [s, s])
                                                              for f, s in pairs])}


def rotation(path, pairs):
    """Degrees clockwise: both rotation skews turn together."""
    return {"node": path, "property": "rotationSkew", "keys": keys([(f, [r, r]) for f, r in pairs])}


def move(path, pairs):
    return {"node": path, "property": "position", "keys": keys([(f, list(p)) for f, p in pairs])}


def textures(path, pairs):
    return {"node": path, "property": "texture", "keys": keys(pairs)}


def events(path, pairs):
    return {"node": path, "property": "event", "keys": keys(pairs)}


def layout(root, duration, tracks, sections=(), sheets=()):
    doc = {"type": "layout", "version": 1}
    if sheets:
        doc["spriteSheets"] = list(sheets)
    doc["root"] = root
    doc["timeline"] = {"duration": duration, "speed": 0.2,
                       "sections": [{"name": n, "start": s, "end": e} for n, s, e in sections],
                       "tracks": list(tracks)}
    return doc


def at_first_keys(root, tracks):
    """Each driven node starts as its track's first key shows it, so a panel just built shows what its
    frame 0 shows."""
    by_name = {}

    def walk(n):
        by_name.setdefault(n["name"], n)
        for child in n.get("children", []):
            walk(child)

    walk(root)
    for track in tracks:
        target = by_name.get(track.get("node", "").split("/")[-1])
        if target is None or track["property"] in ("event", "texture"):
            continue
        first = track["keys"][0]["value"]
        if track["property"] == "alpha":
            target["opacity"] = first
        elif track["property"] == "scale":
            target["scale"] = first if first[0] != first[1] else first[0]
        elif track["property"] == "position":
            target["position"] = first
        elif track["property"] == "rotationSkew":
            target["rotation"] = first[0]
    return root


# --- the settlement panels ---------------------------------------------------------------------------

# Countdown digits on the button: node, digit, width, alpha keys.
COUNTDOWN = [
    ("Sprite_11", 4, 19, [(17, 0), (24, 178), (25, 0)]),
    ("Sprite_7", 3, 18, [(24, 0), (25, 204), (27, 255), (37, 255), (38, 0)]),
    ("Sprite_8", 2, 19, [(37, 0), (38, 255), (49, 255), (50, 0)]),
    ("Sprite_9", 1, 12, [(49, 1), (50, 255), (61, 255), (62, 0)]),
    ("Sprite_10", 0, 19, [(61, 0), (62, 255), (72, 255)]),
]

# Winner slots of the head strip: x from the strip's centre, medal place from the slot's centre.
SLOTS = [(-193, (-33, 25)), (-103, (-28, 24)), (-3, (-26, 24))]
STRIP_W, STRIP_H = 506, 107


def head_strip(faces):
    """The holder `sltouxiang_2` with its invisible touch panel, three winner slots and the banker slot."""
    cx, cy = STRIP_W / 2, STRIP_H / 2 + 4.5
    slots = []
    for i, ((x, medal), face) in enumerate(zip(SLOTS, faces), start=1):
        slots.append(node("brnn_headPos%d" % i, [
            image("head_pic", FACES % face, (88, 88), scale=0.68),
            text("brnn_score_text", "0", 20, (0, -50)),
            sprite("brnn_top%d" % i, "Games/BRNN/brnnGame/brnn_top%d.png" % i, (32, 46), medal),
        ], position=(cx + x, cy)))
    slots.append(node("brnn_my_pos", [
        image("head_pic", FACES % 0, (88, 88), scale=0.68),
        text("brnn_my_score", "0", 20, (0, -50)),
        image("Image_5", "Games/BRNN/banker/brnn_banker_icon.png", (51, 52), (-27.442, 29.05), scale=0.6),
    ], position=(cx + 167, cy)))
    panel = common({"kind": "Panel", "bgColorType": 1, "bgColor": [150, 200, 255], "bgOpacity": 0,
                    "clipping": False, "touch": True, "swallowTouches": True, "size": [STRIP_W, STRIP_H]},
                   "brnn_Panel_1", (50, 50), CENTRE, {})
    panel["children"] = slots
    return sprite("sltouxiang_2", TRANSPARENT, (100, 100), (0, -118), children=[panel])


def continue_button():
    label = text("Text_1_0", "继 续", 28, (197 / 2 - 12.5, 82 / 2 + 3.3), textColor=[255, 255, 255],
                 outline={"color": [208, 106, 0], "width": 2})
    button = common({"kind": "Custom", "module": "Widgets.MButton", "base": "Button",
                     "normal": "Games/BRNN/banker/brnn_down_banker_normal.png", "titleFontSize": 23,
                     "touch": True, "size": [197, 82]}, "Button_1", (0, -220.88), CENTRE, {})
    button["children"] = [label]
    return button


def digits(x):
    return [sprite(name, DIGITS + "%d.png" % digit, (width, 24), (x, -217)) for name, digit, width, _ in COUNTDOWN]


def common_tracks(backdrop_alpha):
    strip_y = -118
    tracks = [
        alpha("slguangxiao01_12", backdrop_alpha),
        alpha("slmianban_2", [(0, 0), (3, 255)]),
        scale("slmianban_2", [(0, 0.1), (3, [1.4, 1.12]), (5, [0.7, 1]), (8, 1)]),
        alpha("slchouzi_1", [(1, 0), (4, 255)]),
        scale("slchouzi_1", [(2, 0.1), (4, [1.4, 1.2]), (6, [0.8, 1]), (8, 1)]),
        alpha("slshuzi_3", [(5, 0), (8, 255)]),
        move("slshuzi_3", [(6, (0, 30)), (8, (0, 35)), (10, (0, 30))]),
        alpha("sltxbj_1", [(10, 0), (13, 255)]),
        move("sltxbj_1", [(10, (-600, strip_y)), (13, (0, strip_y))]),
        alpha("sltouxiang_2", [(10, 0), (13, 255)]),
        move("sltouxiang_2", [(10, (-600, strip_y)), (14, (20, strip_y)), (16, (-10, strip_y)),
                              (18, (5, strip_y)), (19, (0, strip_y))]),
        alpha("Button_1", [(17, 0), (27, 255)]),
    ]
    tracks += [alpha(name, pairs) for name, _, _, pairs in COUNTDOWN]
    return tracks


# --- win

GLINTS = [
    # frames from, start, peak place, end place, peak scale, end scale, rotation
    (30, (82.34, 217.64), (82.34, 214.64), (82.34, 213.64), 1.2, 0.4, 0),
    (40, (-83.41, 124.66), (-83.18, 129.57), (-83.18, 132.50), 1.2, 0.4, 10),
    (50, (-59.13, 221.20), (-59.18, 216.17), (-59.58, 213.77), 0.8, 0.3, 0),
    (55, (89.12, 156.93), (88.62, 157.37), (88.22, 155.57), 0.6, 0.2, 10),
    (61, (-36.68, 166.44), (-36.78, 171.57), (-37.38, 174.57), 0.6, 0.2, -10),
]


def glint_names():
    return ["slzitiguangxiao_1" + "_0" * i for i in range(len(GLINTS))]


def win():
    glints, glint_tracks = [], []
    for name, (f, start, peak, end, peak_scale, end_scale, turn) in zip(glint_names(), GLINTS):
        glints.append(sprite(name, "slzitiguangxiao.png", (111, 109), start, ADDITIVE, rotation=turn))
        glint_tracks += [
            alpha(name, [(f, 0), (f + 5, 255), (f + 8, 0)]),
            scale(name, [(f, 0.1), (f + 5, peak_scale), (f + 8, end_scale)]),
            move(name, [(f, start), (f + 5, peak), (f + 8, end)]),
        ]
    sheng, li = (-80, 113.77), (30, 157.48)
    sheng_pop = [(6, 0.1), (9, 1.3), (11, [1, 0.8]), (13, 1)]
    li_pop = [(8, 0.1), (10, 1.3), (12, [0.7, 1]), (14, 1)]
    li_rise = [(8, li), (10, (30, 171.48))]
    root = node("Node", [
        sprite("slguangxiao01_12", "slguangxiao01.png", (748, 261), (0, 157), ADDITIVE),
        sprite("slguangxiao02_13", "slguangxiao02.png", (629, 179), (0, 250), ADDITIVE, scale=[1, 1.4]),
        sprite("slguangxiao03_14", "slguangxiao03.png", (666, 180), (0, 250), scale=[1, 1.4]),
        sprite("slmianban_2", "slmianban.png", (606, 210), (0, 50)),
        sprite("slchouzi_1", "slchouzi.png", (766, 142), (0, 114)),
        sprite("slsheng_2", "slsheng.png", (108, 109), sheng, anchor=BOTTOM),
        sprite("slsheng2_1", "slsheng2.png", (108, 109), sheng, anchor=BOTTOM),
        sprite("slli_3", "slli.png", (107, 107), li, anchor=LEFT),
        sprite("slli2_2", "slli2.png", (107, 107), li, anchor=LEFT),
        sprite("slguangxian_4", "slguangxian.png", (456, 443), (0, 10), ADDITIVE),
        sprite("slguangquan_5", "slguangquan.png", (429, 429), (9.67, 165.79), ADDITIVE),
        sprite("slshuzi_3", TRANSPARENT, (100, 100), (0, 30)),
        sprite("sltxbj_1", "sltxbj.png", (674, 119), (0, -118)),
        head_strip([1, 2, 3]),
        *glints,
        continue_button(),
        *digits(53.33),
        particle("Particle_2", ANIM + "jiesuandonghua/shengli/fast.plist", (1000, 170), ADDITIVE_ALPHA),
        particle("Particle_3", ANIM + "jiesuandonghua/shengli/slow.plist", (2000, 172), ADDITIVE_ALPHA),
    ])
    tracks = common_tracks([(4, 0), (10, 255)]) + [
        alpha("slguangxian_4", [(2, 0), (4, 255), (5, 255), (8, 0)]),
        scale("slguangxian_4", [(2, 0.1), (7, 4.5)]),
        alpha("slguangquan_5", [(3, 0), (5, 178), (10, 0)]),
        scale("slguangquan_5", [(3, 0.1), (10, 4.5)]),
        alpha("slguangxiao02_13", [(4, 0), (10, 127), (22, 0), (35, 255), (48, 0), (61, 255), (72, 0)]),
        alpha("slguangxiao03_14", [(10, 0), (22, 255), (35, 0), (48, 255), (61, 0), (72, 255)]),
        alpha("slsheng_2", [(5, 0), (6, 255)]),
        scale("slsheng_2", sheng_pop),
        move("slsheng_2", [(15, sheng), (25, (-80, 120)), (37, (-80, 108)), (49, (-80, 120)), (61, (-80, 108)),
                           (72, (-80, 120))]),
        alpha("slsheng2_1", [(7, 0), (9, 255), (13, 0)]),
        scale("slsheng2_1", sheng_pop),
        alpha("slli_3", [(7, 0), (8, 255)]),
        scale("slli_3", li_pop),
        move("slli_3", li_rise + [(14, (30, 171.48)), (18, (30, 167)), (30, (30, 170)), (44, (30, 163)),
                                  (58, (30, 170)), (72, (30, 163))]),
        alpha("slli2_2", [(9, 0), (11, 255), (14, 0)]),
        scale("slli2_2", li_pop),
        move("slli2_2", li_rise),
        move("Particle_2", [(5, (1000, 170)), (6, (0, 140))]),
        move("Particle_3", [(10, (2000, 172)), (11, (0, 250))]),
    ] + glint_tracks + [events("slguangxiao01_12", [(72, "shengli")])]
    return layout(at_first_keys(root, tracks), 72, tracks, [("animation0", 0, 72)], [SHEET])


# --- lose and zero

MOTES = [
    # suffix, first, last, from, to, start scale, end scale, turn, peak frame, peak alpha, end alpha
    ("", 5, 35, (53.25, 175.88), (176.54, 293.64), 0.1, 1.5, 200, 9, 255, 0),
    ("_1", 10, 45, (53.25, 175.88), (40.86, 307.83), 0.3, 1.5, 200, 14, 255, 0),
    ("_1_0_0_1_0", 10, 49, (-143.87, 170.23), (-240.41, 278.82), 0.5, 1, 250, 30, 255, 0),
    ("_1_0", 17, 55, (-55.45, 218.81), (-140.84, 337.16), 0.5, 1.2, 200, 30, 255, 0),
    ("_0", 25, 55, (53.25, 175.88), (-24.44, 286.74), 0.1, 1.5, 200, 29, 255, 0),
    ("_1_0_0_1", 25, 72, (216.92, 212.08), (357.91, 298.59), 0.5, 1.2, 200, 45, 255, 50),
    ("_1_0_0", 32, 70, (-123.80, 169.81), (-249.65, 212.16), 0.5, 1.2, 200, 45, 255, 50),
    ("_1_0_0_0", 34, 72, (-32.51, 214.11), (10.40, 319.42), 0.5, 1.2, 200, 47, 255, 50),
    ("_0_0", 35, 65, (-33.75, 175.88), (-235.77, 299.67), 0.1, 1.5, 200, 39, 255, 0),
    ("_0_0_0", 42, 72, (-33.75, 175.88), (-60.41, 260.81), 0.1, 1.5, 200, 46, 255, 0),
    ("_1_0_0_1_1", 49, 72, (82.43, 242.61), (105.44, 329.11), 0.5, 1.2, 200, 65, 204, 76),
]


def motes():
    nodes, tracks = [], []
    for suffix, first, last, start, end, s0, s1, turn, peak, peak_alpha, end_alpha in MOTES:
        name = "sbguangxiao04_39" + suffix
        nodes.append(sprite(name, "sbguangxiao04.png", (55, 60), start))
        tracks += [
            move(name, [(first, start), (last, end)]),
            scale(name, [(first, s0), (last, s1)]),
            rotation(name, [(first, 0), (last, turn)]),
            alpha(name, [(first, 0), (peak, peak_alpha), (last, end_alpha)]),
        ]
    return nodes, tracks


def ornaments(left, right):
    nodes = {
        "sbguangxiao05_38": sprite("sbguangxiao05_38", "sbguangxiao05.png", (52, 59), left, scale=0.9),
        "sbguangxiao06_37": sprite("sbguangxiao06_37", "sbguangxiao06.png", (76, 89), right),
    }
    tracks = [
        alpha("sbguangxiao05_38", [(8, 0), (17, 255)]),
        rotation("sbguangxiao05_38", [(8, -67.35), (72, 90)]),
        alpha("sbguangxiao06_37", [(8, 0), (17, 255)]),
        rotation("sbguangxiao06_37", [(8, 0), (72, 45)]),
    ]
    return nodes, tracks


def dropping_glyph(name, picture, size, x, drop, bob):
    """Falls from above the screen (its bottom at y 321) to rest at y 105, stretches as it lands, then
    bobs: `drop` is the frame it leaves, `bob` the (frame, y) keys after the stretch."""
    landed = drop + 2
    glyph = sprite(name, picture, size, (x, 321), anchor=BOTTOM)
    tracks = [
        move(name, [(drop, (x, 321)), (landed, (x, 105)), (landed + 1, (x, 106)), (landed + 3, (x, 105))]
             + [(f, (x, y)) for f, y in bob]),
        scale(name, [(landed, 1), (landed + 1, [1, 1.05]), (landed + 3, 1)]),
    ]
    return glyph, tracks


def sb_layers():
    return [
        sprite("slguangxiao01_12", "sbguangxiao01.png", (1136, 640)),
        sprite("slmianban_2", "sbmianban.png", (606, 210), (0, 50)),
        sprite("slchouzi_1", "sbchouzi.png", (767, 156), (0, 114)),
        sprite("sltxbj_1", "sltxbj.png", (674, 119), (0, -118)),
        sprite("slshuzi_3", TRANSPARENT, (100, 100), (0, 30)),
    ]


def lose():
    backdrop, plate, ribbon, strip_bg, number = sb_layers()
    mote_nodes, mote_tracks = motes()
    orn, orn_tracks = ornaments((-165.46, 111.77), (206.15, 192.02))
    shi, shi_tracks = dropping_glyph("shi_1", "shi.png", (108, 108), -90, 8,
                                     [(23, 108), (35, 105), (48, 108), (61, 105), (72, 108)])
    bai, bai_tracks = dropping_glyph("bai01_2", "bai01.png", (111, 112), 90, 10,
                                     [(28, 108), (43, 105), (57, 108), (72, 105)])
    sx = 42.83
    stroke = sprite("bai01_2_0", "bai02.png", (18, 34), (sx, 174.84), anchor=BOTTOM)
    fallen = sprite("bai03_5", "bai03.png", (34, 26), (24.83, 118.41))
    stroke_tracks = [
        move("bai01_2_0", [(10, (sx, 387)), (12, (sx, 171.63)), (13, (sx, 175.89)), (15, (sx, 171.99)),
                           (28, (sx, 174.84)), (30, (sx, 176.84)), (32, (sx, 114.84))]),
        scale("bai01_2_0", [(12, 1), (13, [1, 1.05]), (15, 1)]),
        rotation("bai01_2_0", [(28, 0), (30, -42), (32, -89)]),
        alpha("bai01_2_0", [(31, 255), (32, 0)]),
        alpha("bai03_5", [(31, 0), (32, 255)]),
        move("bai03_5", [(32, (24.83, 118.41)), (33, (24.83, 120)), (34, (24.83, 118))]),
    ]
    root = node("Node", [backdrop, *mote_nodes, plate, number, ribbon, strip_bg, head_strip([4, 3, 2]),
                         continue_button(), *digits(42), shi, bai, stroke, fallen, orn["sbguangxiao06_37"],
                         orn["sbguangxiao05_38"]])
    tracks = (common_tracks([(0, 0), (25, 255)]) + mote_tracks + orn_tracks + shi_tracks + bai_tracks
              + stroke_tracks
              + [events("slguangxiao01_12", [(72, "shibai")]), events("Sprite_10", [(72, "last")])])
    return layout(at_first_keys(root, tracks), 72, tracks, [("shibai", 0, 72)], [SHEET])


def zero():
    backdrop, plate, ribbon, strip_bg, number = sb_layers()
    mote_nodes, mote_tracks = motes()
    orn, orn_tracks = ornaments((-211.81, 111.77), (226.51, 196.24))
    jiang, jiang_tracks = dropping_glyph("jiang", "jiang.png", (106, 110), -120, 8,
                                         [(23, 108), (35, 105), (48, 108), (61, 105), (72, 108)])
    you, you_tracks = dropping_glyph("you", "you.png", (108, 110), 5, 10,
                                     [(28, 108), (43, 105), (57, 108), (72, 105)])
    le, le_tracks = dropping_glyph("le", "le.png", (95, 110), 120, 11,
                                   [(25, 107), (39, 104), (52, 109), (62, 105), (72, 107)])
    root = node("Node", [backdrop, *mote_nodes, strip_bg, head_strip([4, 3, 2]), plate, number, ribbon,
                         continue_button(), *digits(42), orn["sbguangxiao05_38"], orn["sbguangxiao06_37"],
                         le, you, jiang])
    tracks = (common_tracks([(0, 0), (25, 255)]) + mote_tracks + orn_tracks + jiang_tracks + you_tracks
              + le_tracks + [events("slguangxiao01_12", [(72, "jiangyoule")])])
    return layout(at_first_keys(root, tracks), 72, tracks, [("animation0", 0, 72)], [SHEET])


# --- the table effects -------------------------------------------------------------------------------


def pool_glow():
    root = node("Node", [
        sprite("jcguangxiao02_2", EFFECTS + "jcguangxiao02.png", (301, 61), blend=PREMULTIPLIED, opacity=0),
        sprite("jcguangquan_2", EFFECTS + "jcguangquan.png", (291, 51), blend=PREMULTIPLIED, opacity=0),
        sprite("jcguangquan_2_0", EFFECTS + "jcguangquan.png", (291, 51), blend=PREMULTIPLIED),
        sprite("jcguangxiao_3", EFFECTS + "jcguangxiao.png", (410, 73), (-120.61, -12.81), PREMULTIPLIED,
               opacity=0),
        particle("Particle_1", EFFECTS + "jiangchilizi.plist", (1000, 0), ADDITIVE_ALPHA),
    ])
    tracks = [
        alpha("jcguangxiao02_2", [(0, 0), (2, 255), (12, 255), (15, 0)]),
        alpha("jcguangquan_2", [(0, 0), (2, 255)]),
        scale("jcguangquan_2_0", [(2, 1), (15, [1.15, 1.4])]),
        alpha("jcguangquan_2_0", [(2, 255), (10, 178), (15, 0)]),
        move("jcguangxiao_3", [(0, (-120.61, -12.81)), (15, (83.39, -12.81))]),
        alpha("jcguangxiao_3", [(0, 0), (2, 255), (11, 255), (15, 0)]),
        move("Particle_1", [(1, (1000, 0)), (2, (0, 0))]),
        events("", [(15, "last")]),
    ]
    return layout(root, 15, tracks, [("animation0", 0, 20)])


def avatar_glow():
    root = node("Node", [
        sprite("brcguangquan_1", EFFECTS + "brcguangquan.png", (62, 62), blend=PREMULTIPLIED, scale=1.3,
               opacity=0),
        sprite("brcguangquan_1_0", EFFECTS + "brcguangquan.png", (62, 62), blend=SCREEN, scale=1.3, opacity=0),
        sprite("brcguangxiao01_3", EFFECTS + "brcguangxiao01.png", (98, 90), blend=DEST_ALPHA, scale=1.3,
               opacity=0),
        sprite("brcguangxiao02_4", EFFECTS + "brcguangxiao02.png", (60, 60), blend=SCREEN, opacity=51),
        particle("Particle_1", EFFECTS + "brclizi01.plist", (0, 0), ADDITIVE, scale=0.8),
    ])
    tracks = [
        scale("brcguangquan_1", [(0, 1), (10, 1.3)]),
        alpha("brcguangquan_1", [(0, 255), (6, 178), (10, 0)]),
        scale("brcguangquan_1_0", [(4, 1), (16, 1.3)]),
        alpha("brcguangquan_1_0", [(3, 0), (4, 255), (10, 178), (16, 0)]),
        scale("brcguangxiao01_3", [(0, 0.9), (9, 1.3)]),
        alpha("brcguangxiao01_3", [(0, 255), (4, 178), (9, 0)]),
        alpha("brcguangxiao02_4", [(0, 255), (10, 178), (16, 51)]),
        move("Particle_1", [(5, (1000, 0)), (6, (0, 0))]),
        events("", [(16, "last")]),
    ]
    return layout(root, 16, tracks, [("animation0", 0, 16)])


def smoke():
    root = node("Node", [
        sprite("brczuoxia01_1", EFFECTS + "brczuoxia01.png", (64, 50), blend=PREMULTIPLIED),
        particle("Particle_1", EFFECTS + "zuoxiayanwu.plist", (0, 0), PREMULTIPLIED),
    ])
    tracks = [
        textures("brczuoxia01_1", [(f, EFFECTS + "brczuoxia%02d.png" % (f + 1)) for f in range(6)]),
        alpha("brczuoxia01_1", [(4, 255), (5, 0)]),
    ]
    return layout(root, 5, tracks)


MODULES = {
    "brcshengli": win,
    "brcshibai": lose,
    "brcjiangyoule": zero,
    "brcjiangchi": pool_glow,
    "brctouxiangguangxiao": avatar_glow,
    "brczuoxia": smoke,
}


# --- particle definitions ----------------------------------------------------------------------------

PARTICLES = {
    # Quick golden sparks bursting out from behind the win title.
    ANIM + "jiesuandonghua/shengli/fast.plist": {
        "maxParticles": 60, "duration": 1.2, "emissionRate": 50, "life": 0.9, "lifeVar": 0.3, "angle": 90,
        "angleVar": 70, "speed": 260, "speedVar": 80, "gravity": [0, -240], "positionVar": [150, 20],
        "startColor": [255, 226, 120, 255], "startColorVar": [0, 20, 40, 0], "endColor": [255, 150, 40, 0],
        "startSize": 14, "startSizeVar": 6, "endSize": 4, "blend": "additive"},
    # Slow specks drifting down over the win panel.
    ANIM + "jiesuandonghua/shengli/slow.plist": {
        "maxParticles": 40, "life": 2.6, "lifeVar": 0.8, "angle": 270, "angleVar": 20, "speed": 40,
        "speedVar": 15, "positionVar": [330, 20], "startColor": [255, 240, 170, 220],
        "startColorVar": [0, 10, 40, 30], "endColor": [255, 200, 90, 0], "startSize": 10, "startSizeVar": 4,
        "endSize": 5, "startSpin": 0, "endSpin": 180, "blend": "additive"},
    # Sparks running along the reward-pool bar.
    EFFECTS + "jiangchilizi.plist": {
        "maxParticles": 40, "duration": 1.0, "emissionRate": 40, "life": 0.7, "lifeVar": 0.2, "angle": 90,
        "angleVar": 180, "speed": 40, "speedVar": 20, "positionVar": [140, 18],
        "startColor": [255, 230, 130, 255], "endColor": [255, 170, 40, 0], "startSize": 10, "startSizeVar": 4,
        "endSize": 3, "blend": "additive"},
    # Sparks flying out of a winner's head.
    EFFECTS + "brclizi01.plist": {
        "maxParticles": 30, "duration": 0.6, "emissionRate": 50, "life": 0.6, "lifeVar": 0.2, "angle": 90,
        "angleVar": 180, "speed": 90, "speedVar": 30, "radialAccel": -60, "positionVar": [6, 6],
        "startColor": [255, 236, 150, 255], "endColor": [255, 190, 60, 0], "startSize": 9, "startSizeVar": 3,
        "endSize": 2, "blend": "additive"},
    # A puff of smoke under a seat taken.
    EFFECTS + "zuoxiayanwu.plist": {
        "maxParticles": 24, "duration": 0.3, "emissionRate": 80, "life": 0.5, "lifeVar": 0.15, "angle": 90,
        "angleVar": 180, "speed": 70, "speedVar": 20, "positionVar": [20, 6],
        "startColor": [235, 235, 235, 200], "endColor": [200, 200, 200, 0], "startSize": 18, "startSizeVar": 6,
        "endSize": 34, "blend": "normal"},
}


# --- output ------------------------------------------------------------------------------------------


def outputs():
    files = {}
    for name, build in MODULES.items():
        files[OUT + name + ".json"] = dump(build()) + "\n"
    for name, definition in PARTICLES.items():
        files[name] = dump(definition) + "\n"
    return files


def main(argv):
    return write(outputs(), argv, __file__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
