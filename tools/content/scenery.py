"""Drawings of the map scenery: obstacles, still and animated decorations, clouds.

Each function draws into a puppet Canvas in design points (y up, origin at the object's foot
point) and returns the hit polygon of the obstacle, when it is one.
"""
import math
import random

from puppet import INK, add, ellipse_pts, lerp, mul, rot

GREEN_L, GREEN, GREEN_D = "#8BD066", "#5FAE45", "#3F8A34"
WOOD, WOOD_D = "#B87A45", "#8A5530"
CREAM, GOLD, BERRY = "#FFF3D6", "#F7C548", "#E05D52"
STONE, STONE_D = "#B9B4A8", "#8F8A80"
HAY = "#EBC25A"


def shadow(c, rx, ry=None, dx=0):
    c.blob(-10, (dx, 0), rx, ry or rx * 0.22, GREEN_D, shade=False, outline=0, opacity=0.65)


def rock(c, seed, w=110, h=68):
    rng = random.Random(seed)
    shadow(c, w * 0.58)
    pts = []
    for i in range(11):
        a = math.pi * i / 10
        r = 1.0 + rng.uniform(-0.08, 0.08)
        pts.append((-math.cos(a) * w / 2 * r, math.sin(a) * h * r + 2))
    pts += [(w * 0.46, -2), (-w * 0.46, -2)]
    c.shape(1, pts, STONE)
    c.line(2, [(-w * 0.15, h * 0.75), (-w * 0.02, h * 0.5), (w * 0.12, h * 0.55)], colour=STONE_D,
           width=2.5)
    c.blob(2, (-w * 0.22, h * 0.72), w * 0.08, h * 0.05, "#D6D2C8", shade=False, outline=0)
    moss = [(-w * 0.45, h * 0.22), (-w * 0.3, h * 0.42), (-w * 0.12, h * 0.3), (-w * 0.2, h * 0.1)]
    c.shape(2.5, moss, GREEN, outline=2)
    return [(x, y) for x, y in pts[::2]] + [(w * 0.46, 0), (-w * 0.46, 0)]


def fence(c, w=170, h=72):
    shadow(c, w * 0.55, 8)
    posts = [-w / 2 + 8, 0, w / 2 - 8]
    for y in (h * 0.35, h * 0.7):
        c.shape(2, [(-w / 2, y - 6), (w / 2, y - 6 + 2), (w / 2, y + 6 + 2), (-w / 2, y + 6)], WOOD,
                smooth=False)
    for x in posts:
        c.shape(3, [(x - 8, 0), (x + 8, 0), (x + 8, h - 6), (x, h + 4), (x - 8, h - 6)], WOOD_D,
                smooth=False)
        c.dot(3.5, (x, h * 0.7), 1.6)
        c.dot(3.5, (x, h * 0.35), 1.6)
    return [(-w / 2, 0), (w / 2, 0), (w / 2, h), (-w / 2, h)]


def hay_bale(c, w=110, h=82):
    shadow(c, w * 0.6)
    body = [(-w / 2, 4), (w / 2, 4), (w / 2 + 4, h * 0.5), (w / 2, h - 4), (-w / 2, h - 4),
            (-w / 2 - 4, h * 0.5)]
    c.shape(1, body, HAY)
    for x in (-w * 0.25, w * 0.25):
        c.line(2, [(x, 6), (x + 2, h * 0.5), (x, h - 6)], colour=BERRY, width=4)
    for i in range(7):
        x = -w * 0.4 + i * w * 0.13
        c.line(2, [(x, h * 0.2), (x + 6, h * 0.35)], colour="#C99A35", width=2)
        c.line(2, [(x + 3, h * 0.65), (x + 9, h * 0.78)], colour="#C99A35", width=2)
    return body


def tree(c, sway=0.0, w=190, h=270, apples=False, pine=False):
    shadow(c, w * 0.42, 14)
    trunk = [(-14, 0), (14, 0), (11, h * 0.45), (-11, h * 0.45)]
    c.shape(1, trunk, WOOD_D)
    c.line(1.5, [(-3, 12), (-1, h * 0.3)], colour="#6E4224", width=2.5)
    top = (sway * 6, h * 0.68)
    if pine:
        for i, (yy, ww) in enumerate(((0.32, 0.5), (0.52, 0.4), (0.72, 0.28))):
            cx = sway * 4 * (i + 1) / 3
            c.shape(2 + i, [(cx - w * ww, h * yy), (cx + w * ww, h * yy),
                            (cx + w * ww * 0.25, h * (yy + 0.22)), (cx, h * (yy + 0.3)),
                            (cx - w * ww * 0.25, h * (yy + 0.22))], GREEN_D, smooth=False)
        return [(-14, 0), (14, 0), (w * 0.5, h * 0.32), (sway * 4, h * 1.02), (-w * 0.5, h * 0.32)]
    puffs = [(-0.28, 0.58, 0.3), (0.28, 0.6, 0.3), (0, 0.8, 0.34), (-0.16, 0.72, 0.3),
             (0.18, 0.76, 0.28)]
    for i, (px, py, r) in enumerate(puffs):
        cc = add(top, (px * w - sway * 2 * py, (py - 0.68) * h))
        c.blob(2 + i * 0.1, cc, r * w, r * w * 0.85, GREEN if i % 2 else GREEN_L)
    if apples:
        for ax, ay in ((-0.25, 0.6), (0.2, 0.66), (0.02, 0.84), (-0.1, 0.7), (0.3, 0.78)):
            c.blob(4, add(top, (ax * w, (ay - 0.68) * h)), 8, 8, BERRY)
            c.dot(4.1, add(top, (ax * w - 2, (ay - 0.68) * h + 3)), 2, CREAM)
    return [(-14, 0), (14, 0), (w * 0.5, h * 0.55), (w * 0.35, h * 0.95), (-w * 0.35, h * 0.95),
            (-w * 0.5, h * 0.55)]


def bush(c, seed, w=120, h=70, berries=True):
    rng = random.Random(seed)
    shadow(c, w * 0.55)
    for i, (px, py, r) in enumerate(((-0.28, 0.4, 0.3), (0.28, 0.42, 0.3), (0, 0.6, 0.36))):
        c.blob(1 + i * 0.1, (px * w, py * h), r * w, r * w * 0.72, GREEN if i == 2 else GREEN_D)
    if berries:
        for _ in range(5):
            c.blob(2, (rng.uniform(-0.35, 0.35) * w, rng.uniform(0.3, 0.8) * h), 5, 5, BERRY,
                   outline=2)
    return [(-w * 0.55, 0), (w * 0.55, 0), (w * 0.45, h * 0.8), (0, h), (-w * 0.45, h * 0.8)]


def crate(c, w=84, h=80):
    shadow(c, w * 0.6)
    c.shape(1, [(-w / 2, 0), (w / 2, 0), (w / 2, h), (-w / 2, h)], WOOD, smooth=False)
    c.shape(2, [(-w / 2 + 8, 8), (w / 2 - 8, 8), (w / 2 - 8, h - 8), (-w / 2 + 8, h - 8)], "none",
            smooth=False, outline=2.5)
    c.limb(2.5, (-w / 2 + 10, 10), (w / 2 - 10, h - 10), 9, WOOD_D)
    return [(-w / 2, 0), (w / 2, 0), (w / 2, h), (-w / 2, h)]


def barrel(c, w=64, h=86):
    shadow(c, w * 0.6)
    pts = [(-w * 0.42, 0), (w * 0.42, 0), (w * 0.5, h * 0.5), (w * 0.42, h), (-w * 0.42, h),
           (-w * 0.5, h * 0.5)]
    c.shape(1, pts, WOOD)
    for y in (h * 0.2, h * 0.8):
        c.line(2, [(-w * 0.46, y), (w * 0.46, y)], colour="#7F8C99", width=5)
    c.blob(2.5, (0, h - 2), w * 0.4, 6, WOOD_D)
    return pts


def log(c, w=160, h=46):
    shadow(c, w * 0.55)
    c.shape(1, [(-w / 2, 2), (w / 2 - 10, 2), (w / 2 - 10, h), (-w / 2, h)], WOOD, smooth=False)
    c.blob(2, (w / 2 - 10, h / 2 + 1), 12, h / 2, "#E3B47A")
    c.shape(2.2, ellipse_pts((w / 2 - 10, h / 2 + 1), 6, h * 0.28), "none", outline=2)
    c.line(2, [(-w * 0.3, h * 0.6), (w * 0.1, h * 0.62)], colour=WOOD_D, width=2.5)
    c.blob(2.5, (-w * 0.2, h + 2), 14, 6, GREEN)
    return [(-w / 2, 0), (w / 2, 0), (w / 2, h), (-w / 2, h)]


def pumpkin(c, w=70, h=54):
    shadow(c, w * 0.6)
    for i, dx in enumerate((-0.25, 0.25, 0)):
        c.blob(1 + i * 0.1, (dx * w, h * 0.45), w * 0.3, h * 0.45, "#F29A3A")
    c.limb(2, (0, h * 0.85), (4, h + 8), 7, GREEN_D)
    return ellipse_pts((0, h * 0.45), w * 0.5, h * 0.45, n=8)


def stump(c, w=90, h=50):
    shadow(c, w * 0.6)
    c.shape(1, [(-w / 2 - 6, 0), (w / 2 + 6, 0), (w / 2, h), (-w / 2, h)], WOOD_D, smooth=False)
    c.blob(2, (0, h), w / 2, 10, "#E3B47A")
    c.shape(2.1, ellipse_pts((0, h), w * 0.28, 5), "none", outline=2)
    return [(-w / 2 - 6, 0), (w / 2 + 6, 0), (w / 2, h + 8), (-w / 2, h + 8)]


# --- decorations ------------------------------------------------------------------------------

def flowers(c, seed, n=7, spread=70):
    rng = random.Random(seed)
    for i in range(n):
        x, y = rng.uniform(-spread, spread), rng.uniform(0, spread * 0.35)
        col = rng.choice([CREAM, GOLD, BERRY, "#F4A6C8", "#FFFFFF"])
        c.line(1, [(x, y), (x + 1, y + 12)], colour=GREEN_D, width=2.5)
        for k in range(5):
            c.blob(2, add((x + 1, y + 14), rot((5, 0), 72 * k)), 3.6, 3.6, col, shade=False,
                   outline=1.5)
        c.dot(2.5, (x + 1, y + 14), 2.4, GOLD if col != GOLD else WOOD)


def grass_tuft(c, seed, w=60, tone=GREEN):
    rng = random.Random(seed)
    for i in range(7):
        x = -w / 2 + i * w / 6
        hgt = rng.uniform(14, 26)
        c.shape(1 + i * 0.01, [(x - 5, 0), (x + 5, 0), (x + rng.uniform(-6, 6), hgt)], tone,
                smooth=False, outline=2)


def windmill_body(c):
    c.shape(1, [(-30, 0), (30, 0), (18, 150), (-18, 150)], CREAM, smooth=False)
    c.shape(2, [(-26, 150), (26, 150), (0, 185)], BERRY, smooth=False)
    c.shape(2, [(-9, 0), (9, 0), (9, 30), (-9, 30)], WOOD_D, smooth=False)
    c.blob(2, (0, 95), 8, 10, "#A8DDF7", shade=False)


def windmill_blades(c, angle):
    hub = (0, 0)
    for k in range(4):
        a = angle + 90 * k
        d = rot((1.0, 0.0), a)
        n = rot(d, 90)
        tip = mul(d, 86)
        c.shape(1, [add(mul(d, 12), mul(n, 2)), add(tip, mul(n, 2)), add(tip, mul(n, 16)),
                    add(mul(d, 26), mul(n, 16))], CREAM, smooth=False, outline=2.5)
        c.line(1.5, [mul(d, 8), tip], colour=WOOD_D, width=4)
    c.blob(2, hub, 8, 8, WOOD_D)


def butterfly(c, k, colour="#F4A6C8"):
    flap = [1.0, 0.6, 0.2, 0.6][k]
    for s in (-1, 1):
        c.blob(1, (s * 9 * flap, 6), 9 * flap + 1.5, 8, colour, outline=2)
        c.blob(1, (s * 7 * flap, -4), 6 * flap + 1.2, 5, colour, outline=2)
    c.limb(2, (0, -8), (0, 10), 4, INK)


def flag(c, k):
    c.limb(1, (0, 0), (0, 120), 6, WOOD_D)
    wave = [0, 1, 0, -1][k]
    pts = [(3, 118), (30, 114 + 4 * wave), (58, 118 - 2 * wave), (58, 88 - 2 * wave),
           (30, 84 + 4 * wave), (3, 88)]
    c.shape(2, pts, BERRY)
    c.blob(3, (0, 124), 5, 5, GOLD)


def sparkle(c, k):
    a = [0.2, 0.7, 1.0, 0.5][k]
    for dx, dy, s in ((-30, 4, 1.0), (10, 10, 0.7), (36, 0, 0.85)):
        r = 8 * a * s
        c.shape(1, [(dx, dy + r), (dx + r * 0.25, dy + r * 0.25), (dx + r, dy),
                    (dx + r * 0.25, dy - r * 0.25), (dx, dy - r), (dx - r * 0.25, dy - r * 0.25),
                    (dx - r, dy), (dx - r * 0.25, dy + r * 0.25)], "#FFFFFF", smooth=False,
                shade=False, outline=0, opacity=0.9)


def smoke(c, k):
    for i in range(3):
        t = (k / 4.0 + i / 3.0) % 1.0
        c.blob(1, (6 * math.sin(t * 6) + t * 14, 10 + t * 70), 7 + t * 12, 6 + t * 10, "#F4F1EA",
               shade=False, outline=0, opacity=0.75 * (1 - t))


def lantern(c, k):
    glow = [0.35, 0.5, 0.42, 0.3][k]
    c.limb(1, (0, 0), (0, 70), 5, WOOD_D)
    c.blob(0.5, (0, 62), 26, 26, GOLD, shade=False, outline=0, opacity=glow)
    c.shape(2, [(-9, 52), (9, 52), (11, 72), (-11, 72)], "#FFE08A", smooth=False)
    c.shape(2.5, [(-12, 72), (12, 72), (0, 80)], WOOD_D, smooth=False)


def barn(c, dusk=False):
    red = "#C9544A" if dusk else BERRY
    c.shape(1, [(-70, 0), (70, 0), (70, 80), (0, 130), (-70, 80)], red, smooth=False)
    c.shape(2, [(-78, 78), (0, 138), (78, 78), (78, 88), (0, 148), (-78, 88)], CREAM, smooth=False)
    c.shape(2, [(-24, 0), (24, 0), (24, 54), (-24, 54)], CREAM, smooth=False)
    c.line(3, [(-24, 0), (24, 54)], colour=red, width=5)
    c.line(3, [(24, 0), (-24, 54)], colour=red, width=5)
    c.shape(2, [(-12, 90), (12, 90), (12, 108), (-12, 108)], "#FFE08A" if dusk else "#A8DDF7",
            smooth=False)


def far_tree(c, tone, seed):
    rng = random.Random(seed)
    c.shape(1, [(-5, 0), (5, 0), (4, 30), (-4, 30)], WOOD_D, smooth=False, outline=2)
    c.blob(2, (0, 46), 24 + rng.uniform(-3, 3), 26, tone, outline=2.5)
