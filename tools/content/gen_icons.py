#!/usr/bin/env python3
"""Draws an icon for every item of pl.dat and every coin pack of sl.dat into assets/items_tex/.

Usage: tools/content/gen_icons.py   (deterministic)
"""
import math
import os

from drawing import render_svg, svg_doc
from catalog import COIN_PACKS, ITEMS
from puppet import INK, Canvas, add, ellipse_pts, mul, rot
import scenery as S

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "items_tex")
SIZE = 84  # icons are drawn on a 0..84 square, y up, centre (42, 42)
C = (0.0, 0.0)


def bomb(c, big=False):
    if big:
        c.shape(1, [(-22, -28), (22, -28), (27, 0), (22, 26), (-22, 26), (-27, 0)], S.WOOD)
        for y in (-16, 14):
            c.line(2, [(-25, y), (25, y)], colour="#7F8C99", width=5)
        c.blob(2.5, (0, 26), 20, 5, S.WOOD_D)
        c.limb(3, (0, 28), (8, 36), 4, INK)
        spark(c, (10, 38))
        return
    c.blob(1, (0, -6), 26, 26, "#4A4E5C")
    c.blob(1.5, (-9, 4), 7, 5, "#8A90A3", shade=False, outline=0)
    c.shape(2, [(-8, 18), (8, 18), (8, 26), (-8, 26)], "#7F8C99", smooth=False)
    c.line(3, [(0, 26), (6, 33), (14, 34)], colour=S.WOOD_D, width=4)
    spark(c, (16, 35))


def spark(c, p):
    for k in range(8):
        d = rot((1.0, 0.0), 45 * k)
        c.line(4, [add(p, mul(d, 3)), add(p, mul(d, 9 if k % 2 else 6))], colour=S.GOLD, width=3)
    c.blob(4.1, p, 3.5, 3.5, "#FFFFFF", shade=False, outline=0)


def trap(c):
    c.blob(1, (0, -14), 32, 12, "#7F8C99")
    c.blob(1.2, (0, -14), 20, 6, "#5E6A77", shade=False)
    for s in (-1, 1):
        pts = []
        for k in range(8):
            a = math.radians(180 * k / 7)
            pts.append((s * 4 + s * 26 * math.cos(a) * 0.5 + s * 13, -12 + 30 * math.sin(a)))
        c.line(2, [(s * 30, -12)] + [(s * (30 - 30 * k / 7), -12 + 26 * math.sin(math.pi * k / 7))
                                     for k in range(8)], colour=INK, width=7)
        c.line(2.1, [(s * 30, -12)] + [(s * (30 - 30 * k / 7), -12 + 26 * math.sin(math.pi * k / 7))
                                       for k in range(8)], colour="#C9D3DC", width=3.5)
        for k in range(1, 7):
            x = s * (30 - 30 * k / 7)
            y = -12 + 26 * math.sin(math.pi * k / 7)
            c.shape(2.2, [(x - 3, y), (x + 3, y), (x, y - 7)], "#E4ECF4", smooth=False, outline=1.5)


def honey(c):
    c.shape(1, [(-24, -28), (24, -28), (28, 0), (20, 18), (-20, 18), (-28, 0)], "#F2B33D")
    c.shape(2, [(-22, 18), (22, 18), (22, 28), (-22, 28)], S.WOOD, smooth=False)
    c.shape(1.5, [(-20, 14), (20, 14), (16, 2), (6, 6), (-2, -2), (-10, 4), (-20, 0)], "#FFD45E",
            outline=0, shade=False)
    c.shape(3, [(-10, 20), (-6, 20), (-6, 4), (-8, 0), (-10, 4)], "#FFD45E", outline=2)
    c.blob(3, (12, -10), 6, 4, "#FFFFFF", shade=False, outline=0, opacity=0.6)


def tea(c):
    c.shape(1, [(-26, 10), (22, 10), (16, -22), (-20, -22)], S.CREAM)
    c.shape(0.5, ellipse_pts((26, -4), 10, 10, n=12), "none", outline=6)
    c.shape(0.6, ellipse_pts((26, -4), 10, 10, n=12), "none", outline=0)
    c.line(0.55, [(22, 6), (34, 0), (32, -12), (20, -12)], colour=S.CREAM, width=3)
    c.blob(2, (-2, 10), 24, 5, "#8CC47A")
    c.blob(3, (-8, 18), 6, 3, S.GREEN, outline=2)
    c.blob(3, (4, 16), 5, 3, S.GREEN_D, outline=2)
    for x in (-10, 2, 12):
        c.line(4, [(x, 20), (x + 4, 28), (x, 36)], colour="#FFFFFF", width=3, opacity=0.8)
    c.blob(0.2, (-2, -26), 30, 5, S.WOOD_D)


def bow(c, wood, accent, gem=None, twin=False):
    pts = [(-22, 32), (-6, 22), (2, 0), (-6, -22), (-22, -32)]
    c.line(1, pts, colour=INK, width=10)
    c.line(1.1, pts, colour=wood, width=6)
    c.line(0.5, [(-22, 32), (-22, -32)], colour=S.CREAM, width=2)
    if twin:
        c.line(0.5, [(-17, 30), (-17, -30)], colour=S.CREAM, width=2)
    c.limb(2, (1, -6), (1, 6), 8, accent)
    if gem:
        c.blob(3, (1, 0), 4.5, 4.5, gem)
    arrow = [(-26, 0), (26, 0)]
    c.line(1.5, arrow, colour=INK, width=5)
    c.line(1.6, arrow, colour=S.WOOD, width=2.5)
    c.shape(1.7, [(34, 0), (24, 6), (24, -6)], "#C9D3DC", smooth=False, outline=2)
    c.shape(1.7, [(-26, 0), (-34, 6), (-30, 0), (-34, -6)], S.BERRY, smooth=False, outline=2)


def quiver(c, body, trim):
    c.shape(1, [(-14, -32), (14, -32), (18, 20), (-18, 20)], body)
    c.limb(1.5, (-18, 18), (18, 18), 7, trim)
    c.limb(1.5, (-15, -22), (15, -22), 5, trim)
    for dx, col in ((-8, S.BERRY), (0, S.CREAM), (8, S.BERRY)):
        c.line(0.5, [(dx, 14), (dx + dx * 0.3, 30)], colour=S.WOOD_D, width=3)
        c.shape(0.6, [(dx + dx * 0.3, 38), (dx + dx * 0.3 - 5, 28), (dx + dx * 0.3 + 5, 28)], col,
                smooth=False, outline=2)


def feather(c):
    pts = [(-4, -34), (4, -34)]
    for k in range(9):
        t = k / 8
        pts.insert(1, (-18 * math.sin(math.pi * t) - 2, -30 + 64 * t))
        pts.append((14 * math.sin(math.pi * t) + 2, -30 + 64 * t))
    c.shape(1, [(-4, -30), (-20, -10), (-18, 16), (-6, 34), (6, 32), (16, 12), (14, -12),
                (4, -30)], "#D9E6EE")
    c.line(2, [(0, -38), (0, 30)], colour=S.WOOD_D, width=3)
    for y in (-14, 0, 14):
        c.line(2, [(0, y), (-12, y + 6)], colour="#A9BCCF", width=2)
        c.line(2, [(0, y + 4), (10, y + 10)], colour="#A9BCCF", width=2)
    c.blob(3, (0, 26), 10, 6, "#6F86B0", shade=False, outline=0, opacity=0.5)


def glove(c):
    c.shape(1, [(-20, -32), (18, -32), (20, 2), (26, 14), (18, 20), (10, 10), (10, 34), (2, 34),
                (0, 16), (-6, 34), (-14, 34), (-16, 14), (-22, 26), (-28, 22), (-22, 0)], "#C98B4B")
    c.limb(2, (-22, -26), (20, -26), 8, S.WOOD_D)
    c.line(2.5, [(-4, -14), (6, -4)], colour=S.WOOD_D, width=2.5)


def cloak(c):
    c.shape(1, [(-10, 30), (10, 30), (30, -30), (0, -24), (-30, -30)], "#5FAE45")
    c.shape(1.5, [(-14, 30), (14, 30), (10, 20), (-10, 20)], "#3F8A34", smooth=False)
    c.blob(2, (0, 24), 6, 6, S.GOLD)
    c.line(2, [(-8, 14), (-16, -22)], colour="#3F8A34", width=3)
    c.line(2, [(8, 14), (16, -22)], colour="#3F8A34", width=3)


def clover(c):
    for k in range(4):
        d = rot((0.0, 1.0), 90 * k + 45)
        centre = mul(d, 15)
        c.blob(1, centre, 13, 12, S.GREEN_L if k % 2 else S.GREEN, angle=90 * k + 45)
        c.line(1.2, [mul(d, 4), mul(d, 20)], colour=S.GREEN_D, width=2)
    c.line(0.5, [(0, 0), (6, -20), (14, -34)], colour=S.GREEN_D, width=5)
    c.blob(2, (0, 0), 4, 4, S.GOLD)


def coins(c, n):
    spots = [(0, -14), (-16, -18), (16, -18), (-8, -4), (10, -4), (0, 10), (-20, -2), (20, -2),
             (-10, 20), (10, 20)][:n]
    if n >= 7:
        c.shape(0.5, [(-34, -30), (34, -30), (30, 6), (-30, 6)], S.WOOD, smooth=False)
        c.limb(0.6, (-34, -20), (34, -20), 5, S.WOOD_D)
    if n <= 3:
        c.shape(0.5, [(-24, -30), (24, -30), (28, -6), (14, 14), (-14, 14), (-28, -6)], "#C98B4B")
        c.shape(0.7, [(-14, 14), (14, 14), (18, 22), (-18, 22)], S.WOOD_D, smooth=False)
    for i, (x, y) in enumerate(spots):
        c.blob(2 + i * 0.01, (x, y + (6 if n <= 3 else 0)), 11, 11, S.GOLD)
        c.blob(2.005 + i * 0.01, (x, y + (6 if n <= 3 else 0)), 6, 6, "#FFDE7A", outline=1.5)


DRAW = {
    "it_bomb.png": lambda c: bomb(c),
    "it_bomb_big.png": lambda c: bomb(c, big=True),
    "it_trap.png": trap,
    "it_slow.png": honey,
    "it_reset.png": tea,
    "eq_bow_hunter.png": lambda c: bow(c, S.WOOD, S.WOOD_D),
    "eq_bow_yew.png": lambda c: bow(c, "#9E6A3A", S.GREEN_D),
    "eq_bow_frost.png": lambda c: bow(c, "#9FD3F0", "#6F86B0", gem="#E6F6FF"),
    "eq_bow_venom.png": lambda c: bow(c, "#6E8A3A", "#3F8A34", gem="#A6E36A"),
    "eq_bow_twin.png": lambda c: bow(c, S.WOOD, S.BERRY, twin=True),
    "eq_bow_gold.png": lambda c: bow(c, S.GOLD, S.BERRY, gem="#FFFFFF"),
    "eq_quiver.png": lambda c: quiver(c, S.WOOD, S.WOOD_D),
    "eq_quiver_gold.png": lambda c: quiver(c, "#9FD3F0", S.GOLD),
    "eq_feather.png": feather,
    "eq_glove.png": glove,
    "eq_cloak.png": cloak,
    "eq_clover.png": clover,
    "cp_coins_s.png": lambda c: coins(c, 3),
    "cp_coins_m.png": lambda c: coins(c, 7),
    "cp_coins_l.png": lambda c: coins(c, 10),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    wanted = {it["icon"] for it in ITEMS} | {p[3] for p in COIN_PACKS}
    missing = wanted - set(DRAW)
    if missing:
        raise SystemExit(f"no drawing for icons: {sorted(missing)}")
    for name in sorted(wanted):
        c = Canvas()
        DRAW[name](c)
        img = render_svg(svg_doc(SIZE, SIZE, c.body(SIZE / 2, SIZE / 2), "".join(c.defs)), SIZE,
                         SIZE)
        img.save(os.path.join(OUT, name), optimize=True)


if __name__ == "__main__":
    main()
