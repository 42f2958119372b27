#!/usr/bin/env python3
"""Writes the login, hall and room-list animation modules (ClAnim/*.json) and their particle definitions
(xin_cuilan/*.plist, found over the "res" search path as "xin_cuilan/...") from the keyframe tables below,
into the build's art tree (the build runs it; nothing it writes is kept in res/).

    tools/anim/gen_clanim.py --out build/asan/art    writes art/res/ClAnim/... and art/res/xin_cuilan/...

Keyframes are (frame, value) pairs; every tweened key is linear. The pictures are drawn by the build
(tools/art/tables/animations.json) at the size each sprite's `size` states.
"""

import sys

from animout import dump, write

OUT = "ClAnim/"
PARTICLE_OUT = "xin_cuilan/"
ART = "xin_cuilan/"

NORMAL = [770, 771]  # source alpha, one minus source alpha
PREMULTIPLIED = [1, 771]  # one, one minus source alpha
ADDITIVE = [1, 1]  # one, one
ADDITIVE_ALPHA = [770, 1]  # source alpha, one
SCREEN = [1, 769]  # one, one minus source colour


# --- nodes -------------------------------------------------------------------------------------------


def node(name, children=(), position=(0, 0), **extra):
    n = {"kind": "Node", "name": name, "anchor": [0, 0], "position": list(position)}
    n.update(extra)
    n["children"] = list(children)
    return n


def sprite(name, texture, position, size, blend, **extra):
    n = {"kind": "Sprite", "name": name, "texture": ART + texture, "blend": blend, "anchor": [0.5, 0.5],
         "size": list(size), "position": list(position)}
    n.update(extra)
    return n


def particle(name, file, position, blend=ADDITIVE_ALPHA, **extra):
    n = {"kind": "Particle", "name": name, "file": ART + file, "blend": blend, "anchor": [0.5, 0.5],
         "position": list(position)}
    n.update(extra)
    return n


# --- tracks ------------------------------------------------------------------------------------------


def keys(pairs):
    return [{"frame": f, "value": v} for f, v in pairs]


def alpha(path, pairs):
    return {"node": path, "property": "alpha", "keys": keys(pairs)}


def scale(path, pairs):
    return {"node": path, "property": "scale", "keys": keys(pairs)}


def rotation(path, pairs):
    """Rotation keys in degrees clockwise: both rotation skews turn together."""
    return {"node": path, "property": "rotationSkew", "keys": keys([(f, [r, r]) for f, r in pairs])}


def move(path, pairs):
    return {"node": path, "property": "position", "keys": keys([(f, list(p)) for f, p in pairs])}


def textures(path, pairs):
    return {"node": path, "property": "texture", "keys": keys([(f, ART + t) for f, t in pairs])}


def sequence(prefix, numbers, first_frame):
    """One picture a frame from `first_frame`: prefix + four-digit number + .png."""
    return [(first_frame + i, "%s%04d.png" % (prefix, n)) for i, n in enumerate(numbers)]


def flash(start, peak_at, held_until, end, peak):
    return [(start, 0), (peak_at, peak), (held_until, peak), (end, 0)]


def layout(root, duration, speed, tracks=(), sections=()):
    return {"type": "layout", "version": 1, "root": root,
            "timeline": {"duration": duration, "speed": speed,
                         "sections": [{"name": n, "start": s, "end": e} for n, s, e in sections],
                         "tracks": list(tracks)}}


def suffixed(base, count):
    """base, base_0, base_0_0, ...: each name the one before with "_0" added."""
    return [base + "_0" * i for i in range(count)]


# --- the login backdrop ------------------------------------------------------------------------------

LOGIN_LIGHTS = [
    # name suffix, start, peak reached, peak held until, end, position, scale, layout opacity
    ("", 0, 2, 6, 10, (-404, 274), 2.1, 0),
    ("_0", 0, 2, 6, 8, (350, 262), 2.0, 0),
    ("_0_0", 6, 8, 12, 14, (-250, 240), 1.8, 0),
    ("_0_0_0", 4, 6, 10, 14, (222, 230), 1.7, 0),
    ("_0_0_1", 12, 14, 20, 22, (-330, 212), 1.6, 153),
    ("_0_0_2", 12, 14, 18, 22, (300, 202), 1.5, 0),
    ("_0_0_3", 20, 22, 26, 30, (-160, 190), 1.4, 127),
    ("_0_0_4", 18, 20, 24, 28, (120, 184), 1.3, 0),
    ("_0_0_4_0", 26, 28, 32, 36, (-62, 171), 1.2, 0),
    ("_0_0_4_1", 24, 26, 30, 34, (42, 176), 1.2, 0),
    ("_0_0_4_2", 30, 32, 36, 40, (-290, 250), 1.9, 204),
    ("_0_0_4_3", 32, 34, 38, 42, (262, 246), 1.9, 0),
    ("_0_0_4_3_0", 30, 32, 36, 40, (170, 214), 1.6, 0),
    ("_0_0_4_3_1", 40, 42, 46, 50, (-380, 230), 1.7, 153),
    ("_0_0_4_3_1_0", 37, 39, 43, 47, (332, 222), 1.7, 0),
]
LOGIN_LIGHT_PEAKS = {"_0_0_3": 127, "_0_0_4": 204}


def login():
    lights, tracks = [], []
    for i, (suffix, start, peak_at, held, end, pos, s, opacity) in enumerate(LOGIN_LIGHTS):
        name = "dzpk_dl_gx1_14" + suffix
        lights.append(sprite(name, "cl_dl_gx1.png", pos, (110, 210), ADDITIVE, scale=s, flipX=i > 0,
                             opacity=opacity))
        tracks.append(alpha("dingguang/" + name, flash(start, peak_at, held, end,
                                                       LOGIN_LIGHT_PEAKS.get(suffix, 153))))
    logo = (170, 100)
    root = node("Node", [
        sprite("login_bg", "login_bg.jpg", (0, 0), (1136, 640), NORMAL),
        particle("Particle_2", "cl_dl_lizi.plist", (0, -113)),
        node("dingguang", lights),
        sprite("dzpk_dl_logo3_5", "cl_dl_logo3.png", logo, (540, 300), PREMULTIPLIED),
        sprite("dzpk_dl_logo2_4", "cl_dl_logo2.png", (logo[0], logo[1] + 10), (500, 250), PREMULTIPLIED),
        sprite("dzpk_dl_zigx0003_30", "cl_dl_zigx0016.png", (logo[0], logo[1] - 50), (470, 120), ADDITIVE,
               opacity=0),
        sprite("dzpk_dl_langx0021_1", "cl_dl_langx0042.png", logo, (560, 300), ADDITIVE, opacity=0),
        sprite("dzpk_dl_logo1_3", "cl_dl_logo1.png", (logo[0], logo[1] + 20), (420, 210), PREMULTIPLIED),
        node("xing", [
            sprite("dzpk_dl_xing1_6", "cl_dl_xing1.png", (500, -24), (64, 64), ADDITIVE),
            sprite("dzpk_dl_xing2_7", "cl_dl_xing2.png", (-70, 288), (64, 64), ADDITIVE, opacity=76),
            sprite("dzpk_dl_xing3_8", "cl_dl_xing3.png", (-210, 300), (64, 64), ADDITIVE),
            sprite("dzpk_dl_xing4_9", "cl_dl_xing4.png", (-350, 284), (64, 64), ADDITIVE, opacity=76),
        ]),
        sprite("dzpk_dl_deng3_2", "cl_dl_deng3.png", (logo[0], logo[1] + 130), (300, 70), SCREEN),
        sprite("dzpk_dl_deng1_13", "cl_dl_deng1.png", (logo[0], logo[1] + 130), (300, 70), ADDITIVE),
        sprite("dzpk_dl_deng2_12", "cl_dl_deng2.png", (logo[0], logo[1] + 130), (300, 70), ADDITIVE),
        sprite("dzpk_dl_ziti_10", "cl_dl_ziti.png", (logo[0], logo[1] - 60), (480, 110), PREMULTIPLIED),
    ])

    glint = "dzpk_dl_zigx0003_30"
    tracks.append(textures(glint, sequence("cl_dl_zigx", range(3, 17), 7)))
    tracks.append(alpha(glint, [(6, 0), (7, 127), (20, 127), (21, 0)]))

    sweep = "dzpk_dl_langx0021_1"
    tracks.append(textures(sweep, sequence("cl_dl_langx", range(21, 27), 12) +
                           sequence("cl_dl_langx", [28, 30, 32], 18) +
                           sequence("cl_dl_langx", [36, 38, 40, 42], 22)))
    tracks.append(alpha(sweep, [(11, 0), (12, 255), (25, 255), (26, 0)]))

    for star, delay in (("dzpk_dl_xing1_6", 0), ("dzpk_dl_xing3_8", 0), ("dzpk_dl_xing2_7", 30),
                        ("dzpk_dl_xing4_9", 30)):
        tracks.append(alpha("xing/" + star, [(delay, 0), (delay + 4, 153), (delay + 20, 0)]))
        tracks.append(scale("xing/" + star, [(delay + 4, 1), (delay + 20, 1.3)]))

    # The two lamps take turns every five frames, one dark while the other is lit.
    lit = [(1, 5), (11, 15), (21, 25), (31, 35), (41, 45)]
    deng1 = [(0, 0)]
    for a, b in lit:
        deng1 += [(a, 255), (b, 255), (b + 1, 0), (b + 5, 0)]
    tracks.append(alpha("dzpk_dl_deng1_13", deng1))
    tracks.append(alpha("dzpk_dl_deng2_12", [(f, 255 - v) for f, v in deng1]))

    return layout(root, 50, 0.2, tracks, [("dingguang", 0, 50)])


# --- the hall ----------------------------------------------------------------------------------------


def hall_backdrop():
    root = node("Node", [
        sprite("Sprite1", "Hall_bg.jpg", (0, 0), (1136, 640), NORMAL),
        sprite("cl_dt_gxc_3", "cl_dt_gxc.png", (507.7, 290.7), (180, 180), ADDITIVE, scale=[2.84, 1.69],
               rotation=9.5),
        sprite("cl_dt_gxc_3_0", "cl_dt_gxc.png", (-387.9, 306.1), (180, 180), ADDITIVE, scale=[2.84, 1.69],
               rotation=9.5),
        sprite("cl_dt_gxa0010_1", "cl_dt_gxa0010.png", (-3.2, 225.4), (300, 260), PREMULTIPLIED),
        sprite("cl_dt_gxb0015_2", "cl_dt_gxb0015.png", (59.3, 248.7), (300, 260), PREMULTIPLIED),
        sprite("cl_dt_bj2_34", "cl_dt_bj2.png", (28.2, 132.3), (720, 230), ADDITIVE, opacity=153),
        sprite("cl_dt_gxd_4_0_0", "cl_dt_gxd.png", (-194.1, 392.0), (130, 520), ADDITIVE, anchor=[0.5, 1],
               scale=[1, 1.2], opacity=204),
        sprite("cl_dt_gxd_4_0_0_0", "cl_dt_gxd.png", (266.5, 354.7), (130, 520), ADDITIVE, anchor=[0.5, 1],
               scale=[1, 1.2], opacity=204),
        sprite("cl_dt_gxe_8", "cl_dt_gxe.png", (173.5, 46.1), (160, 160), ADDITIVE),
        particle("Particle_3", "cl_dl_lizi.plist", (0, -130)),
    ])
    tracks = [
        alpha("cl_dt_gxc_3", [(4, 0), (18, 51), (32, 0)]),
        alpha("cl_dt_gxc_3_0", [(29, 0), (43, 51), (57, 0)]),
        alpha("cl_dt_gxa0010_1", [(0, 0), (6, 255), (16, 255), (20, 0)]),
        textures("cl_dt_gxa0010_1",
                 sequence("cl_dt_gxa", [1, 3, 5, 7, 9], 1) + sequence("cl_dt_gxa", range(10, 24), 6)),
        alpha("cl_dt_gxb0015_2", [(36, 0), (41, 153), (54, 153), (60, 1)]),
        textures("cl_dt_gxb0015_2", sequence("cl_dt_gxb", range(1, 10), 37) +
                 sequence("cl_dt_gxb", [11], 46) + sequence("cl_dt_gxb", range(12, 24), 48)),
        rotation("cl_dt_gxd_4_0_0", [(0, 9), (20, -27), (25, -27), (45, 9)]),
        rotation("cl_dt_gxd_4_0_0_0", [(16, 60), (36, -12), (41, -12), (65, 60)]),
        alpha("cl_dt_gxe_8", [(4, 0), (10, 51), (14, 0), (16, 51), (18, 0), (20, 51), (24, 51), (26, 0),
                              (34, 0), (36, 51), (38, 0), (40, 51), (42, 0), (46, 0), (48, 51), (50, 0),
                              (52, 51), (54, 0)]),
    ]
    return layout(root, 65, 0.2, tracks)


def button_shine():
    root = node("Node", [
        sprite("cl_dtan_gx01_3", "cl_dtan_gx01.png", (0, 0), (340, 126), ADDITIVE, opacity=0),
        sprite("cl_dtan_xlz0002_4", "cl_dtan_xlz0002.png", (0, 3), (329, 116), ADDITIVE, opacity=0),
        sprite("cl_dtan_sc_gx02_5", "cl_dtan_sc_gx02.png", (-138.1, -41.5), (64, 64), PREMULTIPLIED,
               scale=0.2, opacity=0),
        sprite("cl_dtan_sc_gx02_5_0", "cl_dtan_sc_gx02.png", (-19.5, 51.1), (64, 64), PREMULTIPLIED,
               scale=0.2, opacity=0),
        sprite("dtantx_gx03_8", "dtantx_gx03.png", (117.6, -40), (60, 150), ADDITIVE, scale=[0.5, 1],
               opacity=0),
    ])
    tracks = [
        alpha("cl_dtan_gx01_3", [(0, 0), (8, 127), (10, 127), (16, 0)]),
        textures("cl_dtan_xlz0002_4", sequence("cl_dtan_xlz", range(2, 12), 8)),
        alpha("cl_dtan_xlz0002_4", [(7, 0), (8, 102), (17, 102), (18, 0)]),
        move("dtantx_gx03_8", [(11, (117.6, -40)), (20, (-125.2, -40))]),
        scale("dtantx_gx03_8", [(11, [0.5, 1]), (14, [1.5, 1]), (20, [0.5, 1])]),
        alpha("dtantx_gx03_8", [(11, 0), (14, 255), (18, 255), (20, 0)]),
    ]
    for name, at in (("cl_dtan_sc_gx02_5", 16), ("cl_dtan_sc_gx02_5_0", 22)):
        tracks += [
            scale(name, [(at, 0.2), (at + 6, 1.2), (at + 8, 0.2)]),
            rotation(name, [(at, 0), (at + 8, 30)]),
            alpha(name, [(at, 0), (at + 2, 255), (at + 6, 255), (at + 8, 0)]),
        ]
    return layout(root, 30, 0.2, tracks)


def button_glow(node_name, file, y):
    return layout(node("Node", [particle(node_name, file, (0, y))]), 0, 1)


def shop_glint():
    root = node("Node", [
        sprite("cl_dtan_sc_gx01_2", "cl_dtan_sc_gx01.png", (-5.0, 6.0), (150, 110), PREMULTIPLIED, opacity=0),
        sprite("cl_dtan_sc_gx02_2", "cl_dtan_sc_gx02.png", (40.7, -7.1), (64, 64), ADDITIVE, opacity=0),
        sprite("cl_dtan_sc_gx02_2_0", "cl_dtan_sc_gx02.png", (-19.4, 26.8), (64, 64), ADDITIVE, opacity=0),
        sprite("cl_dtan_sc_gx02_2_0_0", "cl_dtan_sc_gx02.png", (-54.1, -15.1), (64, 64), ADDITIVE, scale=0.8,
               opacity=0),
    ])
    tracks = [alpha("cl_dtan_sc_gx01_2", [(0, 0), (10, 255), (14, 255), (24, 0)])]
    for name, at, turn in (("cl_dtan_sc_gx02_2", 0, (0, 30)), ("cl_dtan_sc_gx02_2_0", 3, (-10, 20)),
                           ("cl_dtan_sc_gx02_2_0_0", 6, (-15, 20))):
        tracks += [
            rotation(name, [(at, turn[0]), (at + 12, turn[1])]),
            alpha(name, [(at, 0), (at + 6, 255), (at + 8, 255), (at + 12, 0)]),
        ]
    return layout(root, 24, 0.2, tracks)


def face(node_name, picture, position, size, duration, tracks):
    return layout(node("Node", [sprite(node_name, picture, position, size, PREMULTIPLIED)]), duration, 0.2,
                  tracks)


def steps(frames, pictures):
    return list(zip(frames, pictures))


def guide_blink():
    a = ["cl_dtmv_zhayana1.png", "cl_dtmv_zhayana2.png", "cl_dtmv_zhayana3.png"]
    shown = [a[0], a[1], a[2], a[0], a[0], a[1], a[2], a[0]]
    return face("quanyan1_4", a[0], (-4.0, 192.4), (120, 40), 14,
                [textures("quanyan1_4", steps(range(0, 15, 2), shown))])


def guide_single_blink():
    b = ["cl_dtmv_zhayanb1.png", "cl_dtmv_zhayanb2.png", "cl_dtmv_zhayanb3.png"]
    return face("cl_dtmv_zhayanb1_2", b[0], (-37.4, 192.5), (56, 30), 6,
                [textures("cl_dtmv_zhayanb1_2", steps(range(0, 7, 2), [b[0], b[1], b[2], b[0]]))])


def guide_blush():
    return layout(node("Node", [sprite("lianhong_98", "lianhong.png", (0.5, 165.4), (150, 36), PREMULTIPLIED,
                                       opacity=0)]), 15, 0.2,
                  [alpha("lianhong_98", [(0, 0), (5, 255), (10, 255), (15, 0)])])


def guide_mouth():
    m = ["cl_dtmv_zuiba%d.png" % i for i in range(1, 5)]
    return face("datingmeinv22_2", m[0], (6.4, 124.1), (40, 24), 14,
                [textures("datingmeinv22_2", steps(range(0, 15, 2), m + m))])


# --- the room lists ----------------------------------------------------------------------------------

# Each fish: start, end (x, y) relative to the backdrop's centre.
LARGE_FISH = [  # swim left over frames 0-250; the first three at scale 1, the last three at 0.8
    ((600, -250), (-612, -256)),
    ((684, -284), (-700, -290)),
    ((766, -237), (-760, -244)),
    ((590, -302), (-593, -305)),
    ((806, -266), (-794, -270)),
    ((852, -290), (-652, -298)),
]
SMALL_FISH = [  # swim right over frames 200-450, at half size
    ((-580 - round(i * 11.1), -234 - (i * 17) % 55), (601 + round(i * 9.6), -236 - (i * 23) % 53))
    for i in range(11)
]
FISH_SIZE = (40, 24)


def fishing_backdrop():
    small, large, tracks = [], [], []
    for i, name in enumerate(suffixed("buyu_dt_yu3_5_0_1", len(SMALL_FISH))):
        start, end = SMALL_FISH[i]
        # Placed on screen as drawn; the timeline holds them at their starts beyond the left edge.
        small.append(sprite(name, "buyu_dt_yu3.png", (-250 + 50 * i, -40 - 15 * (i % 3)), FISH_SIZE,
                            PREMULTIPLIED, scale=0.5, opacity=127, flipX=True))
        tracks.append(move("yu2/" + name, [(200, start), (450, end)]))
    for i, name in enumerate(suffixed("buyu_dt_yu3_5_0", len(LARGE_FISH))):
        start, end = LARGE_FISH[i]
        large.append(sprite(name, "buyu_dt_yu3.png", start, FISH_SIZE, PREMULTIPLIED,
                            scale=1 if i < 3 else 0.8))
        tracks.append(move("yu1/" + name, [(0, start), (250, end)]))
    root = node("Node", [
        sprite("byRoomBg", "byRoomBg.jpg", (0, 0), (1136, 640), NORMAL),
        node("yu2", small),
        node("yu1", large),
        particle("Particle_1_0", "buyu_dt_qipao.plist", (-459, -349)),
        particle("Particle_1", "buyu_dt_qipao.plist", (486, -348)),
    ])
    return layout(root, 450, 0.2, tracks, [("animation0", 0, 10)])


ROOM_LIGHTS = [
    # scale, place, rise start, rise end (held from), hold end, fade end
    (2, (-574, 131), 0, 20, 28, 40),
    (1.5, (331, 151), 20, 40, 48, 60),
    (1.5, (568, 152), 40, 60, 68, 77),
    (1.5, (-133, 194), 40, 60, 70, 85),
    (1, (146, 217), 60, 80, 90, 105),
    (1, (-358, 213), 60, 80, 90, 105),
    (1, (3, 199), 80, 100, 110, 125),
    (1, (-494, 206), 80, 100, 110, 125),
]


def lamp_backdrop(first_tag):
    """The bull and hold'em backdrops: one picture, told apart only by their node tags."""
    lights, tracks = [], []
    for i, name in enumerate(suffixed("cl_dl_gx1_13", len(ROOM_LIGHTS))):
        s, place, a, b, c, d = ROOM_LIGHTS[i]
        lights.append(sprite(name, "cl_dl_gx1.png", place, (110, 210), ADDITIVE, scale=s, opacity=0,
                             tag=first_tag + 2 + i))
        tracks.append(alpha("dengguang/" + name, flash(a, b, c, d, 127)))
    root = node("Node", [
        sprite("roomBg", "Hall_bg.jpg", (0, 0), (1136, 640), NORMAL, tag=first_tag),
        node("dengguang", lights, tag=first_tag + 1),
    ])
    return layout(root, 125, 0.2, tracks)


def fishing_card_sweep():
    band = "buyu_dtfj_lg0002_1"
    root = node("Node", [
        sprite(band, "buyu_dtfj_lg0003.png", (0, -54), (221, 78), ADDITIVE, opacity=127),
        sprite("cl_dtan_sc_gx02_1", "cl_dtan_sc_gx02.png", (-61, -73), (64, 64), ADDITIVE, scale=0.2,
               opacity=0),
        sprite("cl_dtan_sc_gx02_1_0", "cl_dtan_sc_gx02.png", (50, -39), (64, 64), ADDITIVE, scale=0.2,
               opacity=0),
    ])
    tracks = [textures(band, sequence("buyu_dtfj_lg", range(2, 10), 0))]
    for name, at in (("cl_dtan_sc_gx02_1", 6), ("cl_dtan_sc_gx02_1_0", 9)):
        tracks += [
            scale(name, [(at, 0.2), (at + 5, 1), (at + 7, 0.2)]),
            rotation(name, [(at, 0), (at + 7, 20)]),
            alpha(name, [(at, 0), (at + 3, 255), (at + 5, 255), (at + 7, 0)]),
        ]
    return layout(root, 16, 0.2, tracks)


def holdem_card_sweep():
    glint = "dzpk_dtgj_gxb0002_7"
    root = node("Node", [
        sprite("dzpk_dtfj_gx01_4", "dzpk_dtfj_gx01.png", (0, 0), (246, 336), ADDITIVE, opacity=0),
        sprite(glint, "dzpk_dtgj_gxb0009.png", (0, 0), (228, 317), ADDITIVE, opacity=0),
    ])
    tracks = [
        alpha("dzpk_dtfj_gx01_4", [(0, 0), (12, 76), (16, 76), (24, 0)]),
        textures(glint, sequence("dzpk_dtgj_gxb", range(2, 10), 24)),
        alpha(glint, [(23, 0), (24, 76), (31, 76), (32, 0)]),
    ]
    return layout(root, 32, 0.2, tracks)


def particles_only(*emitters):
    return layout(node("Node", list(emitters)), 0, 0.2)


MODULES = {
    "cl_denglu": login,
    "cl_dating": hall_backdrop,
    "cl_dtan": button_shine,
    "cl_dtan_by": lambda: button_glow("Particle_1", "cl_dtan_by_lizi.plist", -23),
    "cl_dtan_dn": lambda: button_glow("Particle_1", "cl_dtan_dn_lizi.plist", -23),
    "cl_dtan_dzpk": lambda: button_glow("Particle_1", "cl_dtan_dzpk_lizi.plist", -27),
    "cl_dtan_shz": lambda: button_glow("Particle_2", "cl_dtan_shz_lizi.plist", -25),
    "cl_dttb_shangcheng": shop_glint,
    "cl_dtmv_zhayan": guide_blink,
    "cl_dtmv_zhayan2": guide_single_blink,
    "cl_dtmv_lianhong": guide_blush,
    "cl_dtmv_zuiba": guide_mouth,
    "buyu_dt": fishing_backdrop,
    "dn_dt": lambda: lamp_backdrop(10),
    "dzpk_dt": lambda: lamp_backdrop(40),
    "buyu_dt_fangjian": fishing_card_sweep,
    "dzpk_dt_fangjian": holdem_card_sweep,
    "dn_dt_fangjian": lambda: particles_only(particle("Particle_1", "dn_dtfj_yuandian.plist", (0, 0))),
    "shz_dt": lambda: layout(node("Node", [
        sprite("roomBg", "shzRoomBg.jpg", (0, 0), (1136, 640), NORMAL),
        particle("Particle_1", "cl_dl_lizi.plist", (0, -103)),
    ]), 0, 0.2),
    "shz_dt_fangjian": lambda: particles_only(
        particle("Particle_1", "shz_dtfj_yanjing.plist", (-33.5797, 54.4979)),
        particle("Particle_3", "shz_dtfj_yanjing2.plist", (20.4994, 52.53))),
}


# --- particle definitions ----------------------------------------------------------------------------


def glow(colour):
    """A button's glow: soft dots drifting up from its lower half."""
    r, g, b = colour
    return {"maxParticles": 36, "life": 1.6, "lifeVar": 0.5, "angle": 90, "angleVar": 25, "speed": 22,
            "speedVar": 10, "positionVar": [140, 18], "startColor": [r, g, b, 200],
            "startColorVar": [20, 20, 20, 40], "endColor": [r, g, b, 0], "startSize": 14, "startSizeVar": 6,
            "endSize": 6, "blend": "additive", "positionType": "grouped"}


PARTICLES = {
    # Golden specks floating up across the screen.
    "cl_dl_lizi.plist": {"maxParticles": 70, "life": 4.5, "lifeVar": 1.5, "angle": 90, "angleVar": 18,
                         "speed": 34, "speedVar": 16, "positionVar": [560, 30],
                         "startColor": [255, 224, 150, 210], "startColorVar": [0, 20, 40, 40],
                         "endColor": [255, 200, 110, 0], "startSize": 9, "startSizeVar": 5, "endSize": 4,
                         "blend": "additive"},
    "cl_dtan_by_lizi.plist": glow((90, 200, 255)),
    "cl_dtan_dn_lizi.plist": glow((255, 200, 80)),
    "cl_dtan_dzpk_lizi.plist": glow((255, 110, 90)),
    "cl_dtan_shz_lizi.plist": glow((120, 255, 140)),
    # Bubbles rising from the sea floor, growing as they go.
    "buyu_dt_qipao.plist": {"maxParticles": 24, "life": 5.5, "lifeVar": 1.5, "angle": 90, "angleVar": 6,
                            "speed": 70, "speedVar": 25, "positionVar": [70, 0],
                            "startColor": [200, 240, 255, 170], "endColor": [220, 250, 255, 0],
                            "startSize": 10, "startSizeVar": 6, "endSize": 22, "endSizeVar": 6,
                            "blend": "additive"},
    # Little gold dots twinkling over a bull room card.
    "dn_dtfj_yuandian.plist": {"maxParticles": 24, "life": 1.8, "lifeVar": 0.6, "angle": 90, "angleVar": 180,
                               "speed": 10, "speedVar": 6, "positionVar": [150, 170],
                               "startColor": [255, 230, 120, 230], "endColor": [255, 200, 60, 0],
                               "startSize": 10, "startSizeVar": 4, "endSize": 3, "blend": "additive",
                               "positionType": "grouped"},
    # A pair of glowing eyes above a slot room card.
    "shz_dtfj_yanjing.plist": {"maxParticles": 14, "life": 0.7, "lifeVar": 0.2, "angle": 90, "angleVar": 180,
                               "speed": 6, "speedVar": 4, "positionVar": [2, 2],
                               "startColor": [255, 80, 40, 230], "endColor": [255, 180, 60, 0],
                               "startSize": 18, "startSizeVar": 4, "endSize": 4, "blend": "additive",
                               "positionType": "grouped"},
    "shz_dtfj_yanjing2.plist": {"maxParticles": 14, "life": 0.7, "lifeVar": 0.2, "angle": 90,
                                "angleVar": 180, "speed": 6, "speedVar": 4, "positionVar": [2, 2],
                                "startColor": [255, 90, 50, 230], "endColor": [255, 190, 70, 0],
                                "startSize": 16, "startSizeVar": 4, "endSize": 4, "blend": "additive",
                                "positionType": "grouped"},
}


# --- output ------------------------------------------------------------------------------------------


def outputs():
    files = {}
    for name, build in MODULES.items():
        files[OUT + name + ".json"] = dump(build()) + "\n"
    for name, definition in PARTICLES.items():
        files[PARTICLE_OUT + name] = dump(definition) + "\n"
    return files


def main(argv):
    return write(outputs(), argv, __file__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
