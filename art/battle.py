"""The battle HUD, the bow, arrows and hit sparks (tpPlayScene) and the props (tpPropsEffects)."""

import math
import random

from PIL import Image

from style import (BERRY, BERRY_DARK, BLUE, BLUE_DARK, CREAM, CREAM_DARK, GOLD, GOLD_DARK,
                   GOLD_LIGHT, GRASS, GRASS_DARK, GRASS_LIGHT, GREY, GREY_DARK, INK, OUTLINE,
                   STONE, WHITE, WOOD, WOOD_DARK, Layer, darker, lighter, mix, outlined, word_art)
from ui import bar, button_layer, card, coin, glyph, heart, icon_button, paste_center, star

STEEL = (0xC9, 0xD3, 0xDB)
STEEL_DARK = (0x8C, 0x99, 0xA6)


def bow_body(w=120, h=300):
    """The left limb of the bow seen from behind the archer: grip low left, tip top right."""
    L = Layer(w, h)
    pts = []
    for i in range(41):
        t = i / 40
        # a recurve: from the grip (bottom) up and out, curling back at the tip
        x = 22 + 70 * math.sin(t * math.pi * 0.62) + 18 * t ** 3
        y = h - 10 - t * (h - 42)
        pts.append((x, y))
    L.line(pts, WOOD_DARK, 24)
    L.line([(x - 3, y - 2) for x, y in pts], WOOD, 17)
    L.line([(x - 6, y - 3) for x, y in pts[4:36]], lighter(WOOD, 0.35), 4)
    # gold bands where the limb bends
    for k in (14, 27):
        x, y = pts[k]
        L.circle(x, y, 11, GOLD_DARK)
        L.circle(x - 1, y - 1, 8.5, GOLD)
    # grip wrap and the tip nock
    L.rrect(8, h - 64, 34, 58, 10, BERRY_DARK)
    L.rrect(10, h - 62, 30, 50, 9, BERRY)
    for k in range(4):
        L.rect(10, h - 56 + k * 12, 30, 3, BERRY_DARK)
    tx, ty = pts[-1]
    L.circle(tx, ty, 9, GOLD_DARK)
    L.circle(tx - 1, ty - 1, 6, GOLD)
    return outlined(L)


def bow_string(w=8, h=280):
    L = Layer(w, h)
    L.rrect(w / 2 - 1.8, 0, 3.6, h, 1.8, CREAM)
    L.rrect(w / 2 - 0.6, 0, 1.2, h, 0.6, WHITE)
    return outlined(L, 1.5)


def arrow_up(w=30, h=250, nocked=True):
    """An arrow pointing up: steel head at the top, berry and cream fletching at the bottom."""
    L = Layer(w, h)
    cx = w / 2
    L.rrect(cx - 3.5, 26, 7, h - 40, 3, WOOD)
    L.rrect(cx - 3.5, 26, 3, h - 40, 1.5, lighter(WOOD, 0.3))
    L.poly([(cx, 2), (cx + 11, 32), (cx, 27), (cx - 11, 32)], STEEL)
    L.poly([(cx, 2), (cx, 27), (cx - 11, 32)], lighter(STEEL, 0.5))
    fy = h - 58
    for side in (-1, 1):
        L.poly([(cx, fy), (cx + side * 12, fy + 14), (cx + side * 12, fy + 46), (cx, fy + 36)],
               BERRY if side < 0 else CREAM)
    L.rrect(cx - 4, h - 14, 8, 12, 3, GOLD_DARK)
    return outlined(L, 2.5)


def arrow_flight(up=True, w=26, h=84):
    """A flying arrow seen from behind: the fletching cross large, the shaft shrinking away."""
    L = Layer(w, h)
    cx = w / 2
    if up:
        L.poly([(cx - 2, h - 30), (cx + 2, h - 30), (cx + 1, 8), (cx - 1, 8)], WOOD)
        L.poly([(cx, 0), (cx + 4, 10), (cx - 4, 10)], STEEL)
        base = h - 30
        L.poly([(cx, base - 20), (cx + 11, base + 8), (cx, base + 24), (cx - 11, base + 8)], BERRY)
        L.poly([(cx, base - 20), (cx, base + 24), (cx - 11, base + 8)], lighter(BERRY, 0.3))
        L.rect(cx - 1.5, base - 20, 3, 44, CREAM)
    else:
        L.poly([(cx - 2, 30), (cx + 2, 30), (cx + 1, h - 8), (cx - 1, h - 8)], WOOD)
        L.poly([(cx, h), (cx + 4, h - 10), (cx - 4, h - 10)], STEEL)
        base = 30
        L.poly([(cx, base + 20), (cx + 11, base - 8), (cx, base - 24), (cx - 11, base - 8)], BERRY)
        L.poly([(cx, base + 20), (cx, base - 24), (cx - 11, base - 8)], lighter(BERRY, 0.3))
        L.rect(cx - 1.5, base - 24, 3, 44, CREAM)
    return outlined(L, 2)


def arrow_stuck(variant, into_ground=True, w=44, h=64):
    """An arrow stuck in the ground (a little dust) or in scenery (a few splinters)."""
    L = Layer(w, h)
    lean = (-10, 0, 10)[variant]
    bx, by = w / 2, h - 10
    tx, ty = bx + lean * 0.6, 10
    if into_ground:
        L.ellipse(bx - 16, by - 5, 32, 10, (0x6b, 0x8f, 0x3a, 160))
        L.ellipse(bx - 9, by - 3, 18, 6, (0x4e, 0x6e, 0x2a, 190))
    else:
        for k in range(3):
            a = math.radians(200 + k * 70 + variant * 15)
            L.line([(bx, by), (bx + 13 * math.cos(a), by + 13 * math.sin(a))], CREAM_DARK, 3)
    L.line([(bx, by), (tx, ty + 10)], WOOD, 5)
    for side in (-1, 1):
        L.poly([(tx, ty + 2), (tx + side * 9, ty + 10), (tx + side * 9, ty + 26), (tx, ty + 20)],
               BERRY if side < 0 else CREAM)
    return outlined(L, 2)


def burst(s, colors, points=8, inner=0.42, seed=0, ring=False):
    """A cartoon impact star: jagged burst with a lighter core."""
    L = Layer(s, s)
    cx = cy = s / 2
    pts = []
    for i in range(points * 2):
        a = math.radians(i * 180 / points + seed * 13)
        jitter = 1 - 0.12 * ((i * 7 + seed * 3) % 3)
        r = s * (0.47 * jitter if i % 2 == 0 else 0.47 * inner)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    L.poly(pts, colors[0])
    L.poly([(cx + (x - cx) * 0.62, cy + (y - cy) * 0.62) for x, y in pts], colors[1])
    L.circle(cx, cy, s * 0.12, colors[2])
    if ring:
        L.arc(cx, cy, s * 0.44, 0, 360, colors[2] + (160,), 2)
    return outlined(L, 2.5)


def glance(s, variant):
    """A glancing hit: three short streaks and a small white star."""
    L = Layer(s, s)
    cx = cy = s / 2
    for k in range(3):
        a = math.radians(-40 + k * 50 + variant * 35)
        L.line([(cx + s * 0.12 * math.cos(a), cy + s * 0.12 * math.sin(a)),
                (cx + s * 0.42 * math.cos(a), cy + s * 0.42 * math.sin(a))], WHITE, 4)
    L.paste(star(s * 0.45, WHITE, STONE), s * 0.275, s * 0.275)
    return outlined(L, 2)


def aim_piece(s=72):
    """One quarter of the aim reticle: the piece below the focus, a bracket pointing up."""
    L = Layer(s, s)
    cx = s / 2
    L.arc(cx, s / 2, s * 0.36, 45, 135, WHITE, 6)
    L.poly([(cx, s * 0.66), (cx + 8, s * 0.8), (cx - 8, s * 0.8)], BERRY)
    return outlined(L, 2.5)


def wheel_mark(s=48):
    L = Layer(s, s)
    cx = cy = s / 2
    L.arc(cx, cy, s * 0.3, 0, 360, WHITE, 4)
    for a in range(0, 360, 90):
        r = math.radians(a)
        L.line([(cx + s * 0.18 * math.cos(r), cy + s * 0.18 * math.sin(r)),
                (cx + s * 0.44 * math.cos(r), cy + s * 0.44 * math.sin(r))], WHITE, 4)
    L.circle(cx, cy, 3, BERRY)
    return outlined(L, 2)


def wheel_plant(s=220):
    """The control wheel: a translucent cream disc with a wooden rim and direction ticks."""
    L = Layer(s, s)
    c = s / 2
    L.circle(c, c, c - 3, INK + (150,))
    L.circle(c, c, c - 6, WOOD + (190,))
    L.circle(c, c, c - 16, (0xff, 0xf3, 0xd6, 110))
    L.circle(c, c, c * 0.36, (0xff, 0xf3, 0xd6, 70))
    for a in range(0, 360, 45):
        r = math.radians(a)
        big = a % 90 == 0
        L.poly([(c + (c - 24) * math.cos(r), c + (c - 24) * math.sin(r)),
                (c + (c - (44 if big else 36)) * math.cos(r + 0.08), c + (c - (44 if big else 36)) * math.sin(r + 0.08)),
                (c + (c - (44 if big else 36)) * math.cos(r - 0.08), c + (c - (44 if big else 36)) * math.sin(r - 0.08))],
               (255, 255, 255, 200 if big else 130))
    return L


def wheel_power(s=220):
    """The draw ring drawn over the wheel rim: gold to berry."""
    L = Layer(s, s)
    c = s / 2
    n = 72
    for i in range(n):
        col = mix(GOLD, BERRY, i / n)
        L.arc(c, c, c - 11, -90 + i * 5, -90 + (i + 1) * 5 + 0.8, col, 12)
    return L


def wheel_ball(s=80):
    L, (fx, fy, fw, fh) = button_layer(s, s, "gold", circle=True)
    G = Layer(s, s)
    G.circle(s / 2, fy + fh / 2, s * 0.14, GOLD_DARK)
    L.paste(G)
    return L


def arrow_icon(s=34):
    L = Layer(s, s)
    L.line([(5, s - 5), (s - 9, 9)], WOOD, 4)
    L.poly([(s - 3, 3), (s - 6, 14), (s - 14, 6)], STEEL)
    L.poly([(4, s - 14), (10, s - 10), (14, s - 4), (4, s - 4)], BERRY)
    return outlined(L, 2.5)


def enemy_icon(s=34):
    """A raider's horned helmet."""
    L = Layer(s, s)
    L.poly([(4, 8), (9, 17), (14, 14)], CREAM)
    L.poly([(s - 4, 8), (s - 9, 17), (s - 14, 14)], CREAM)
    L.pie(s / 2, s * 0.62, s * 0.34, 180, 360, STEEL_DARK)
    L.pie(s / 2, s * 0.62, s * 0.3, 180, 360, STEEL)
    L.rrect(s * 0.14, s * 0.58, s * 0.72, s * 0.14, 3, WOOD)
    L.rrect(s * 0.28, s * 0.72, s * 0.44, s * 0.18, 4, GRASS)
    L.circle(s * 0.4, s * 0.8, 2, INK)
    L.circle(s * 0.6, s * 0.8, 2, INK)
    return outlined(L, 2.5)


def coin_icon(s=30):
    c = coin(s)
    L = Layer(s, s)
    L.paste(c, 0, (s - c.h) / 2)
    return L


def hp_bar_bg(w=240, h=34):
    L = Layer(w, h)
    o = OUTLINE
    L.rrect(14, o, w - 14 - o, h - 2 * o, (h - 2 * o) / 2, INK + (210,))
    L.rrect(18, o + 3, w - 22 - o, h - 2 * o - 6, (h - 2 * o - 6) / 2, (0x5a, 0x3a, 0x30))
    return outlined(L)


def hp_bar_fg(w=206, h=24):
    return bar(w, h, BERRY)


def exp_bar_bg(w=532, h=16):
    return bar(w, h, BLUE, empty=True)


def exp_bar_fg(w=532, h=16):
    L = Layer(w, h)
    L.paste(bar(w - 8, h - 7, GOLD), 4, 3)
    return L


def level_tag(w=48, h=24):
    L = Layer(w, h)
    L.rrect(3, 3, w - 6, h - 6, 8, GRASS_DARK)
    L.rrect(3, 3, w - 6, h - 9, 8, GRASS)
    L.text(w / 2, h / 2 - 1, "Lv", 15, WHITE, stroke=1.2, stroke_fill=INK)
    return outlined(L, 2.5)


def round_btn(s, kind, g, pressed=False):
    return icon_button(s, s, kind, g, pressed=pressed, circle=True)


def bag_box(w=220, h=420):
    """The item bag: a wooden drawer that slides in from the right edge."""
    L = Layer(w, h)
    o = OUTLINE
    L.rrect(o, o, w + 30, h - 2 * o, 24, WOOD_DARK)
    L.rrect(o, o, w + 30, h - 2 * o - 5, 24, WOOD)
    L.rrect(o + 38, o + 14, w, h - 2 * o - 34, 14, darker(WOOD, 0.3))
    L.rrect(o + 38, o + 18, w, h - 2 * o - 38, 14, (0x9c, 0x66, 0x3a))
    for y in range(36, h - 30, 52):
        L.rect(o + 40, y, w, 2, darker(WOOD, 0.18))
    L.rrect(o + 8, h / 2 - 40, 14, 80, 7, WOOD_DARK)
    L.rrect(o + 10, h / 2 - 38, 10, 74, 5, lighter(WOOD, 0.2))
    return outlined(L)


def bag_slot(s=52, on=False):
    L = Layer(s, s)
    if on:
        L.rrect(2, 2, s - 4, s - 4, 12, GOLD)
        inner = Layer(s, s)
        inner.rrect(7, 7, s - 14, s - 14, 8, (255, 255, 255))
        L.punch(inner)
        return outlined(L, 2.5)
    L.rrect(3, 3, s - 6, s - 6, 11, (0x6e, 0x45, 0x27))
    L.rrect(3, 6, s - 6, s - 9, 11, CREAM_DARK)
    L.rrect(6, 9, s - 12, s - 15, 8, CREAM)
    return outlined(L, 2.5)


def tooltip_box(w=124, h=60):
    L = Layer(w, h)
    L.rrect(3, 3, w - 6, h - 6, 14, CREAM_DARK)
    L.rrect(3, 3, w - 6, h - 10, 14, CREAM)
    return outlined(L)


def prop_aim(w=120, h=100):
    """Where a prop will land: a ring on the ground and a bobbing pin; the pin point is at 62 %."""
    L = Layer(w, h)
    gy = h * 0.62
    L.ellipse(10, gy - 18, w - 20, 36, BERRY + (90,))
    ring = Layer(w, h)
    ring.ellipse(10, gy - 18, w - 20, 36, WHITE)
    hole = Layer(w, h)
    hole.ellipse(18, gy - 12, w - 36, 24, WHITE)
    ring.punch(hole)
    L.paste(ring)
    P = Layer(w, h)
    P.circle(w / 2, gy - 46, 16, BERRY)
    P.poly([(w / 2 - 12, gy - 38), (w / 2 + 12, gy - 38), (w / 2, gy)], BERRY)
    P.circle(w / 2, gy - 46, 6, WHITE)
    L.paste(outlined(P, 2.5))
    return outlined(L, 2)


def buff_box(w=124, h=100):
    """A speech bubble over a role that shows what holds it: the snare (100 x 64) is centred in it."""
    L = Layer(w, h)
    L.rrect(3, 3, w - 6, h - 18, 20, CREAM_DARK)
    L.rrect(3, 3, w - 6, h - 22, 20, CREAM)
    L.poly([(w / 2 - 11, h - 19), (w / 2 + 11, h - 19), (w / 2, h - 3)], CREAM)
    return outlined(L, 2.5)


def star_socket(s=130):
    L = Layer(s, s)
    cx, cy = s / 2, s * 0.53
    pts = []
    for i in range(10):
        r = s * (0.47 if i % 2 == 0 else 0.22)
        a = math.radians(-90 + i * 36)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    L.poly(pts, (0x7a, 0x5a, 0x44))
    L.poly([(cx + (x - cx) * 0.86, cy + (y - cy) * 0.86 + 2) for x, y in pts], (0x5e, 0x45, 0x34))
    return outlined(L)


def frames_play():
    f = {}
    f["ps_keepbow_left.png"] = bow_body()
    f["ps_keepbow_string.png"] = bow_string()
    f["ps_keepbow_arrow.png"] = arrow_up()
    f["ps_aim_mark_0.png"] = aim_piece()
    f["ps_aim_wheel_mark.png"] = wheel_mark()
    f["ps_wheel_plant.png"] = wheel_plant()
    f["ps_wheel_powerbar.png"] = wheel_power()
    f["ps_wheel_ball.png"] = wheel_ball()
    f["ps_arrow_icon30.png"] = arrow_icon()
    f["ps_enemy_icon30.png"] = enemy_icon()
    f["ps_coin_icon30.png"] = coin_icon()
    f["ps_hpbar_bg.png"] = hp_bar_bg()
    f["ps_hpbar_fg.png"] = hp_bar_fg()
    f["ps_hpbar_icon.png"] = heart(46)
    f["ps_expbar_bg.png"] = exp_bar_bg()
    f["ps_expbar_fg.png"] = exp_bar_fg()
    f["ps_txt_level.png"] = level_tag()
    for suffix, pressed in (("", False), ("_on", True)):
        f["ps_btn_pause%s.png" % suffix] = round_btn(76, "wood", "pause", pressed)
        f["ps_btn_start%s.png" % suffix] = round_btn(130, "green", "play", pressed)
        f["ps_btn_restart%s.png" % suffix] = round_btn(110, "gold", "restart", pressed)
        f["ps_btn_menu%s.png" % suffix] = round_btn(110, "blue", "home", pressed)
        f["ps_btn_right%s.png" % suffix] = icon_button(44, 70, "gold", "chev_right", pressed=pressed, r=14,
                                                       gs=26)
        f["go_btn_menu%s.png" % suffix] = round_btn(110, "blue", "home", pressed)
        f["go_btn_replay%s.png" % suffix] = round_btn(110, "gold", "restart", pressed)
        f["go_btn_next%s.png" % suffix] = round_btn(110, "green", "next", pressed)
    f["go_btn_share.png"] = button_layer(280, 80, "blue")[0]
    f["go_btn_submit.png"] = button_layer(280, 80, "green")[0]
    f["go_star_bottom.png"] = star_socket()
    f["go_star_top.png"] = star(118)
    f["ps_propsbar_box.png"] = bag_box()
    f["ps_propsbar_slot_nm.png"] = bag_slot()
    f["ps_propsbar_slot_on.png"] = bag_slot(58, on=True)
    f["ps_tooltip_box.png"] = tooltip_box()
    f["ps_prop_aim_mark.png"] = prop_aim()
    f["ps_buff_box1.png"] = buff_box()
    f["ps_ar_fly_up_0.png"] = arrow_flight(True)
    f["ps_ar_fly_down_0.png"] = arrow_flight(False)
    for k in range(3):
        f["ps_ar_done_%d.png" % k] = arrow_stuck(k, True)
        f["ps_ar_void_%d.png" % k] = arrow_stuck(k, False)
        f["ps_ua_void_%d.png" % k] = glance(60, k)
        f["ps_ua_nm_%d.png" % k] = burst(70, (CREAM, WHITE, GOLD_LIGHT), 7 + k, seed=k)
        f["ps_ua_cr_%d.png" % k] = burst(96, (BERRY, GOLD, WHITE), 9 + k % 2, inner=0.38, seed=k, ring=True)
    return {k: v.final() for k, v in f.items()}


# ---------------------------------------------------------------------------------------------
# Props


def bomb_body(w=150, h=160):
    """A round bomb with its fuse; the fuse tip (where the flash sits) is at (122, 138) from the
    lower left, so (122, 22) in picture coordinates."""
    L = Layer(w, h)
    cx, cy, r = 66, 96, 58
    L.circle(cx, cy, r, (0x3b, 0x40, 0x4a))
    L.circle(cx - 4, cy - 4, r - 6, (0x55, 0x5c, 0x69))
    L.ellipse(cx - 36, cy - 40, 30, 22, (0x8d, 0x96, 0xa3))
    L.rrect(cx + 18, cy - 70, 34, 30, 8, (0x6e, 0x76, 0x82))
    L.line([(cx + 36, cy - 62), (cx + 52, cy - 78), (108, 34), (122, 22)], CREAM_DARK, 7)
    L.line([(cx + 36, cy - 62), (cx + 52, cy - 78), (108, 34), (122, 22)], WOOD, 3)
    return outlined(L)


def bomb_flash(s=50):
    return burst(s, (GOLD, GOLD_LIGHT, WHITE), 8, inner=0.35)


def puff_cluster(L, cx, cy, R, n, base, shade, light, seed, spread=0.62):
    """A ball of round puffs: shade underneath, base on top, a light cap on the upper left."""
    rnd = random.Random(seed)
    puffs = []
    for i in range(n):
        a = math.radians(i * 360 / n + rnd.uniform(-12, 12))
        d = R * spread * rnd.uniform(0.75, 1.0)
        puffs.append((cx + d * math.cos(a), cy + d * math.sin(a) * 0.85, R * rnd.uniform(0.38, 0.5)))
    puffs.append((cx, cy, R * 0.7))
    for x, y, r in puffs:
        L.circle(x, y + r * 0.12, r, shade)
    for x, y, r in puffs:
        L.circle(x, y, r * 0.9, base)
    for x, y, r in puffs:
        L.circle(x - r * 0.25, y - r * 0.3, r * 0.38, light)


def explosion(k, s=256):
    """Six frames: a flash, a swelling fireball, then smoke that rises and thins out."""
    c = s / 2
    if k == 0:
        L = Layer(s, s)
        L.paste(burst(s * 0.86, (GOLD, GOLD_LIGHT, WHITE), 12, inner=0.34), s * 0.07, s * 0.07)
        return L
    L = Layer(s, s)
    smoke = ((0xb3, 0xa9, 0x9e), (0x8f, 0x85, 0x7b), (0xd6, 0xcf, 0xc6))
    fire = ((0xF2, 0x8C, 0x3A), BERRY_DARK, GOLD)
    core = (GOLD, (0xF2, 0x8C, 0x3A), GOLD_LIGHT)
    R = s * (0.3, 0.33, 0.35, 0.355, 0.36)[k - 1]
    rise = s * (0, 0.01, 0.02, 0.03, 0.04)[k - 1]
    if k >= 2:
        puff_cluster(L, c, c - rise, R * 1.1, 9, *smoke, seed=k)
    if k <= 3:
        fr = R * (1.0, 0.85, 0.55)[k - 1]
        puff_cluster(L, c, c - rise * 0.5, fr, 8, *fire, seed=10 + k)
        puff_cluster(L, c, c - rise * 0.5, fr * 0.55, 6, *core, seed=20 + k)
        if k == 1:
            L.circle(c, c, fr * 0.25, WHITE)
    if k >= 3:
        # flying embers
        rnd = random.Random(30 + k)
        for i in range(7):
            a = math.radians(i * 51 + rnd.uniform(0, 20))
            d = R * 1.12
            L.circle(c + d * math.cos(a), c - rise + d * math.sin(a), s * 0.018, GOLD if k == 3 else smoke[0])
    out = outlined(L, 3)
    if k >= 4:
        fade = 0.8 if k == 4 else 0.45
        out.img.putalpha(out.img.getchannel("A").point(lambda v: int(v * fade)))
    return out


def snare(w=100, h=64):
    """A rope snare pegged into the grass."""
    L = Layer(w, h)
    L.ellipse(6, h - 34, w - 12, 28, (0x4e, 0x8a, 0x34, 170))
    hole = Layer(w, h)
    hole.ellipse(20, h - 41, w - 40, 22, WHITE)
    ring = Layer(w, h)
    ring.ellipse(14, h - 46, w - 28, 32, (0xc8, 0x9a, 0x5c))
    ring.punch(hole)
    L.paste(ring)
    for k in range(6):
        x = 20 + k * (w - 40) / 5
        L.line([(x, h - 44 + (6 if k in (0, 5) else 0)), (x + 4, h - 38)], WOOD_DARK, 2)
    L.rrect(w - 20, 6, 10, h - 24, 3, WOOD)
    L.poly([(w - 20, h - 18), (w - 10, h - 18), (w - 15, h - 8)], WOOD)
    L.line([(w - 16, 14), (w - 30, h - 36)], (0xc8, 0x9a, 0x5c), 4)
    return outlined(L, 2.5)


def slowdown(w=170, h=96):
    """A patch of sticky honey on the ground that slows walkers down."""
    L = Layer(w, h)
    pts = []
    for i in range(36):
        a = math.radians(i * 10)
        r = 1 + 0.12 * math.sin(i * 2.3) + 0.06 * math.cos(i * 5.1)
        pts.append((w / 2 + (w / 2 - 8) * r * math.cos(a) * 0.94, h / 2 + (h / 2 - 8) * r * math.sin(a) * 0.9))
    L.poly(pts, GOLD_DARK + (235,))
    L.poly([(x, y - 4) for x, y in pts], GOLD + (235,))
    for cx, cy, r in ((w * 0.3, h * 0.4, 9), (w * 0.62, h * 0.32, 6), (w * 0.7, h * 0.6, 8), (w * 0.42, h * 0.62, 5)):
        L.circle(cx, cy, r, GOLD_LIGHT + (240,))
        L.circle(cx - r * 0.3, cy - r * 0.3, r * 0.35, WHITE + (230,))
    return outlined(L, 2.5)


def frames_props():
    f = {}
    f["pe_bomb1_body.png"] = bomb_body()
    f["pe_bomb1_flash.png"] = bomb_flash()
    for k in range(6):
        f["pe_explode1_%d.png" % k] = explosion(k)
    f["pe_trap1_n_0.png"] = snare()
    f["pe_trap_slowdown1_0.png"] = slowdown()
    f["pe_trap_exp_eff1_0.png"] = burst(120, (GOLD, CREAM, WHITE), 10, inner=0.3, ring=True)
    return {k: v.final() for k, v in f.items()}


def hurt_edges(w=80, h=142):
    """The frame of a hit on the player: berry red thickening towards the screen's edges, clear
    in the middle; the battle stretches it over the whole window."""
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for y in range(h):
        for x in range(w):
            # how far out on the ellipse through the edges' middles; strongest in the corners
            r = math.hypot((x + 0.5 - w / 2) / (w / 2), (y + 0.5 - h / 2) / (h / 2))
            a = min(1.0, max(0.0, (r - 0.62) / 0.5)) ** 1.5
            px[x, y] = (0xE0, 0x3A, 0x30, int(round(255 * a)))
    return img
