"""Particle pictures and particle definitions of the battle effects (docs/particles.md).

Pictures are small and mostly white so one picture serves several effects: the definition's
colours tint it. Solid pieces (wood chips, coins) keep their own colours and a thin ink line;
smoke, mist, sparks and bubbles are translucent and drop the outline (docs/art.md).
"""

import math

from PIL import Image, ImageFilter

import style as S
from style import Layer, outlined


def soft_puff(size=32):
    """A round, soft-edged white blob: smoke, dust and mist."""
    img = Image.new("L", (size * S.SS, size * S.SS), 0)
    layer = Layer(size, size)
    layer.circle(size / 2, size / 2, size * 0.30, S.WHITE)
    a = layer.img.getchannel("A").filter(ImageFilter.GaussianBlur(size * S.SS * 0.09))
    img.paste(a)
    out = Image.new("RGBA", img.size, S.rgba(S.WHITE))
    out.putalpha(img)
    return out.resize((size, size), Image.LANCZOS)


def spark(size=24):
    """A four-pointed white star with a soft glow: sparks and sparkles."""
    layer = Layer(size, size)
    c, r, w = size / 2, size * 0.48, size * 0.15
    pts = []
    for i in range(8):
        a = math.radians(45 * i)
        d = r if i % 2 == 0 else w
        pts.append((c + d * math.cos(a), c + d * math.sin(a)))
    layer.poly(pts, S.WHITE)
    glow = layer.img.getchannel("A").filter(ImageFilter.GaussianBlur(size * S.SS * 0.08))
    halo = Image.new("RGBA", layer.img.size, S.rgba(S.WHITE))
    halo.putalpha(glow.point(lambda v: min(255, v * 0.9)))
    halo.alpha_composite(layer.img)
    return halo.resize((size, size), Image.LANCZOS)


def wood_chip(size=16):
    """A splinter of the fence's warm wood with a light grain line."""
    layer = Layer(size, size)
    layer.poly([(2.5, 6), (9, 2.5), (13.5, 5), (12, 11), (5, 13.5), (2.5, 10)], S.WOOD)
    layer.poly([(2.5, 10), (12, 11), (5, 13.5)], S.WOOD_DARK)
    layer.line([(5, 6.5), (10.5, 5.5)], S.lighter(S.WOOD), 1.2)
    return outlined(layer, 1.6).final()


def coin(size=18):
    """A small gold coin seen from the front."""
    layer = Layer(size, size)
    c = size / 2
    layer.circle(c, c, size * 0.36, S.GOLD_DARK)
    layer.circle(c, c - 0.6, size * 0.30, S.GOLD)
    layer.circle(c - 1.6, c - 2.4, size * 0.09, S.GOLD_LIGHT)
    return outlined(layer, 1.6).final()


def bubble(size=20):
    """A see-through bubble: a pale body, a brighter rim and a glint (tinted green by poison)."""
    layer = Layer(size, size)
    c, r = size / 2, size * 0.38
    layer.circle(c, c, r, S.rgba(S.WHITE, 255))
    inner = Layer(size, size)
    inner.circle(c, c, r - 2.0, S.WHITE)
    layer.punch(inner)
    body = Layer(size, size)
    body.circle(c, c, r - 1.8, S.rgba(S.WHITE, 90))
    body.paste(layer)
    body.circle(c - r * 0.38, c - r * 0.38, r * 0.2, S.WHITE)
    return body.final()


# name of the picture under particles/ -> how it is drawn
PICTURES = {
    "pt_soft.png": soft_puff,
    "pt_spark.png": spark,
    "pt_chip.png": wood_chip,
    "pt_coin.png": coin,
    "pt_bubble.png": bubble,
}


def _hex(c, a=255):
    return "#%02X%02X%02X%02X" % (c[0], c[1], c[2], a)


def _base(picture, blend="normal"):
    return {"particles_format": 1, "texture": "particles/" + picture, "blend": blend,
            "positions": "world", "duration": 0.0}


# Every effect of the battle; sizes and speeds are points at depth 0 (the battle scales an
# effect by the view scale of the depth where it plays).
DEFINITIONS = {
    # a body hit and a raider's fall: a low puff of meadow dust
    "dust_puff": {**_base("pt_soft.png"), "max_particles": 16, "burst": 14,
                  "life": 0.6, "life_spread": 0.15, "size_start": 30.0, "size_start_spread": 8.0,
                  "size_end": 72.0, "size_end_spread": 12.0, "color_start": _hex(S.CREAM_DARK, 230),
                  "color_end": _hex(S.CREAM, 0), "speed": 70.0, "speed_spread": 35.0, "angle": 90.0,
                  "angle_spread": 75.0, "gravity_y": -60.0, "source_spread_x": 8.0,
                  "source_spread_y": 4.0},
    # a head shot (and, smaller, a body hit): hot sparks flying out and falling
    "hit_sparks": {**_base("pt_spark.png"), "max_particles": 24, "burst": 20,
                   "life": 0.36, "life_spread": 0.1, "size_start": 26.0, "size_start_spread": 6.0,
                   "size_end": 8.0, "color_start": _hex(S.GOLD), "color_end": _hex(S.BERRY, 0),
                   "speed": 260.0, "speed_spread": 90.0, "angle": 90.0, "angle_spread": 180.0,
                   "gravity_y": -420.0, "spin_start": 0.0, "spin_start_spread": 45.0,
                   "spin_end": 180.0, "spin_end_spread": 90.0},
    # an arrow in a shield or a fence
    "wood_chips": {**_base("pt_chip.png"), "max_particles": 12, "burst": 10, "life": 0.6,
                   "life_spread": 0.15, "size_start": 18.0, "size_start_spread": 4.0,
                   "size_end": 14.0, "color_start": "#FFFFFFFF", "color_end": "#FFFFFF00",
                   "speed": 190.0, "speed_spread": 60.0, "angle": 90.0, "angle_spread": 55.0,
                   "gravity_y": -750.0, "spin_start": 0.0, "spin_start_spread": 90.0,
                   "spin_end": 360.0, "spin_end_spread": 240.0},
    # coins jumping out of a fallen raider before they fly to the money counter
    "coin_burst": {**_base("pt_coin.png"), "max_particles": 10, "burst": 8, "life": 0.55,
                   "life_spread": 0.1, "size_start": 16.0, "size_start_spread": 2.0,
                   "size_end": 12.0, "color_start": "#FFFFFFFF", "color_end": "#FFFFFF00",
                   "speed": 210.0, "speed_spread": 50.0, "angle": 90.0, "angle_spread": 35.0,
                   "gravity_y": -650.0},
    # the smoke that swells out of a bomb blast and drifts up
    "bomb_smoke": {**_base("pt_soft.png"), "max_particles": 28, "burst": 24, "life": 1.3,
                   "life_spread": 0.35, "size_start": 40.0, "size_start_spread": 12.0,
                   "size_end": 120.0, "size_end_spread": 25.0, "color_start": _hex(S.GREY, 200),
                   "color_end": _hex(S.GREY_DARK, 0), "speed": 80.0, "speed_spread": 35.0,
                   "angle": 90.0, "angle_spread": 180.0, "gravity_y": 35.0,
                   "radial_accel": -30.0, "source_spread_x": 20.0, "source_spread_y": 10.0},
    # a freezing hit: cold mist curling around the raider
    "freeze_mist": {**_base("pt_soft.png", "additive"), "max_particles": 18, "burst": 16,
                    "life": 0.8, "life_spread": 0.2, "size_start": 20.0, "size_start_spread": 6.0,
                    "size_end": 44.0, "color_start": _hex(S.SKY_TOP, 170),
                    "color_end": _hex(S.SKY_LOW, 0), "speed": 40.0, "speed_spread": 20.0,
                    "angle": 90.0, "angle_spread": 180.0, "tangential_accel": 60.0,
                    "tangential_accel_spread": 20.0, "source_spread_x": 18.0,
                    "source_spread_y": 24.0},
    # a poisoned hit: green bubbles rising for a moment
    "poison_bubbles": {**_base("pt_bubble.png"), "max_particles": 16, "emit_rate": 18.0,
                       "burst": 3, "duration": 0.7, "life": 0.9, "life_spread": 0.25,
                       "size_start": 8.0, "size_start_spread": 3.0, "size_end": 16.0,
                       "size_end_spread": 4.0, "color_start": "#8BD066F0",
                       "color_end": "#5FAE4500", "speed": 45.0, "speed_spread": 15.0,
                       "angle": 90.0, "angle_spread": 20.0, "gravity_y": 20.0,
                       "source_spread_x": 16.0, "source_spread_y": 10.0},
    # a level gained: gold sparkles rising around the level number
    "levelup_sparkles": {**_base("pt_spark.png", "additive"), "max_particles": 40,
                         "emit_rate": 45.0, "burst": 8, "duration": 0.6, "life": 0.8,
                         "life_spread": 0.2, "size_start": 14.0, "size_start_spread": 4.0,
                         "size_end": 2.0, "color_start": _hex(S.GOLD_LIGHT),
                         "color_end": _hex(S.GOLD, 0), "speed": 50.0, "speed_spread": 20.0,
                         "angle": 90.0, "angle_spread": 30.0, "gravity_y": 40.0,
                         "tangential_accel": 20.0, "source_spread_x": 45.0,
                         "source_spread_y": 10.0, "spin_start": 0.0, "spin_end": 120.0,
                         "spin_end_spread": 60.0},
}


def plist_text(definition):
    """One definition as a plist dictionary, keys sorted, numbers typed as the engine reads them."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for key in sorted(definition):
        v = definition[key]
        out.append("    <key>%s</key>" % key)
        if isinstance(v, str):
            out.append("    <string>%s</string>" % v)
        elif isinstance(v, int):
            out.append("    <integer>%d</integer>" % v)
        else:
            out.append("    <real>%s</real>" % repr(float(v)))
    out += ["</dict>", "</plist>", ""]
    return "\n".join(out)
