"""Landscape pieces and characters: menu backdrop, sky, clouds, the flock, the archer, the logo."""

import math
import random

from PIL import Image

from style import (BERRY, BERRY_DARK, BLUE, CREAM, CREAM_DARK, GOLD, GOLD_DARK, GOLD_LIGHT, GRASS,
                   GRASS_DARK, GRASS_LIGHT, GREY, INK, SKY_LOW, SKY_TOP, STONE, WHITE, WOOD,
                   WOOD_DARK, Layer, darker, gradient, lighter, mix, outlined, word_art)

WOOL = (0xFD, 0xFB, 0xF4)
WOOL_SHADE = (0xE4, 0xDF, 0xD2)
SKIN = (0xF6, 0xD2, 0xA8)
FACE_DARK = (0x4a, 0x3b, 0x35)


def hill(L, pts_y, color, w, h):
    pts = [(0, h)] + pts_y + [(w, h)]
    L.poly(pts, color)


def wave_line(w, base, amp, period, phase, step=4):
    return [(x, base - amp * math.sin(x / period + phase) - amp * 0.4 * math.sin(x / period * 2.3 + phase))
            for x in range(0, int(w) + step, step)]


def sky(w, h, top=SKY_TOP, low=SKY_LOW):
    return gradient(w, h, top, low)


def cloud(w=260, h=130):
    """A fluffy cloud with a pale blue underside."""
    L = Layer(w, h)
    puffs = [(0.24, 0.6, 0.15), (0.42, 0.42, 0.2), (0.64, 0.46, 0.17), (0.8, 0.62, 0.12)]
    base = (w * 0.08, h * 0.56, w * 0.84, h * 0.34)
    L.rrect(*base, h * 0.17, (0xcf, 0xe6, 0xf3))
    for x, y, r in puffs:
        L.circle(w * x, h * y, w * r, WHITE)
    L.rrect(base[0], base[1] - 6, base[2], base[3] - 8, h * 0.14, WHITE)
    L.ellipse(w * 0.3, h * 0.3, w * 0.16, h * 0.12, (0xff, 0xff, 0xff))
    return outlined(L, 3)


def flower(L, x, y, s, petal, centre=GOLD):
    for k in range(5):
        a = math.radians(k * 72 - 90)
        L.circle(x + s * 0.55 * math.cos(a), y + s * 0.55 * math.sin(a), s * 0.45, petal)
    L.circle(x, y, s * 0.38, centre)


def tree(L, x, y, s):
    L.rrect(x - s * 0.08, y - s * 0.5, s * 0.16, s * 0.55, s * 0.05, WOOD_DARK)
    for dx, dy, r, c in ((0, -0.85, 0.42, GRASS_DARK), (-0.28, -0.62, 0.3, GRASS_DARK), (0.28, -0.62, 0.3, GRASS_DARK),
                         (-0.05, -0.9, 0.33, GRASS), (-0.2, -0.7, 0.2, GRASS), (0.16, -0.98, 0.16, GRASS_LIGHT)):
        L.circle(x + dx * s, y + dy * s, r * s, c)


def menu_background(w=320, h=568):
    """Drawn at half size (the menu shows it at scale 2): sky, far hills, trees, the meadow."""
    img = sky(w, h)
    L = Layer(w, h)
    # sun glow and a few soft clouds
    L.circle(250, 120, 46, (255, 248, 214, 120))
    L.circle(250, 120, 30, (255, 240, 180, 200))
    for cx, cy, s in ((60, 90, 1.0), (190, 190, 0.7)):
        for dx, dy, r in ((-22, 4, 16), (0, -6, 22), (24, 2, 17), (2, 8, 18)):
            L.circle(cx + dx * s, cy + dy * s, r * s, (255, 255, 255, 220))
    hill(L, wave_line(w, 330, 16, 40, 0.5), mix(GRASS_LIGHT, SKY_TOP, 0.55), w, h)
    hill(L, wave_line(w, 360, 20, 55, 2.0), mix(GRASS_LIGHT, SKY_TOP, 0.25), w, h)
    for x, s in ((40, 46), (78, 34), (262, 52), (292, 38)):
        tree(L, x, 372, s)
    hill(L, wave_line(w, 392, 12, 70, 1.2), GRASS_LIGHT, w, h)
    hill(L, wave_line(w, 440, 8, 50, 3.1), GRASS, w, h)
    # a mown path winding up to the hills
    L.poly([(130, h), (196, h), (172, 392), (160, 392)], (0xb5, 0xdb, 0x86))
    rnd = random.Random(7)
    for _ in range(50):
        x, y = rnd.uniform(0, w), rnd.uniform(400, h)
        flower(L, x, y, rnd.uniform(1.6, 2.6), rnd.choice([WHITE, (0xff, 0xd6, 0xe0), GOLD_LIGHT]))
    img.alpha_composite(L.final())
    return img


def sheep_body(L, cx, cy, s, facing=1):
    """A round sheep: wool puffs, dark face and legs."""
    for dx, dy, r in ((-0.3, 0.05, 0.24), (0.0, -0.1, 0.28), (0.3, 0.02, 0.24), (-0.15, 0.18, 0.24),
                      (0.18, 0.2, 0.24)):
        L.circle(cx + dx * s, cy + dy * s + 3, r * s, WOOL_SHADE)
    for dx, dy, r in ((-0.3, 0.05, 0.24), (0.0, -0.1, 0.28), (0.3, 0.02, 0.24), (-0.15, 0.16, 0.22),
                      (0.18, 0.18, 0.22)):
        L.circle(cx + dx * s, cy + dy * s, r * s, WOOL)


def sheep_head(L, cx, cy, s):
    L.ellipse(cx - s * 0.42, cy - s * 0.05, s * 0.26, s * 0.14, FACE_DARK)
    L.ellipse(cx + s * 0.16, cy - s * 0.05, s * 0.26, s * 0.14, FACE_DARK)
    L.ellipse(cx - s * 0.2, cy - s * 0.18, s * 0.4, s * 0.48, FACE_DARK)
    for dx, dy, r in ((-0.12, -0.2, 0.12), (0.0, -0.25, 0.13), (0.12, -0.2, 0.12)):
        L.circle(cx + dx * s, cy + dy * s, r * s, WOOL)
    L.circle(cx - s * 0.08, cy + s * 0.02, s * 0.06, WHITE)
    L.circle(cx + s * 0.08, cy + s * 0.02, s * 0.06, WHITE)
    L.circle(cx - s * 0.07, cy + s * 0.03, s * 0.035, INK)
    L.circle(cx + s * 0.09, cy + s * 0.03, s * 0.035, INK)
    L.circle(cx - s * 0.1, cy + s * 0.18, s * 0.04, (0xf2, 0x9a, 0x8a))
    L.circle(cx + s * 0.1, cy + s * 0.18, s * 0.04, (0xf2, 0x9a, 0x8a))


def sheep_peek(w=120, h=150):
    """The peeking sheep, head up, whole body drawn; the menu pivots it 20 % from the bottom."""
    L = Layer(w, h)
    sheep_body(L, w / 2, h * 0.68, 92)
    sheep_head(L, w / 2, h * 0.33, 100)
    return outlined(L)


def cow(L, cx, cy, s):
    L.rrect(cx - s * 0.5, cy - s * 0.25, s, s * 0.5, s * 0.22, WHITE)
    L.ellipse(cx - s * 0.3, cy - s * 0.22, s * 0.3, s * 0.24, FACE_DARK)
    L.ellipse(cx + s * 0.1, cy - s * 0.05, s * 0.26, s * 0.22, FACE_DARK)
    for dx in (-0.38, -0.18, 0.18, 0.38):
        L.rrect(cx + dx * s - s * 0.06, cy + s * 0.16, s * 0.12, s * 0.24, s * 0.04, WHITE)
    hx, hy = cx - s * 0.56, cy - s * 0.22
    L.ellipse(hx - s * 0.22, hy - s * 0.24, s * 0.44, s * 0.46, WHITE)
    L.ellipse(hx - s * 0.2, hy + s * 0.02, s * 0.4, s * 0.24, (0xf7, 0xb8, 0xb0))
    L.circle(hx - s * 0.09, hy + s * 0.12, s * 0.03, INK)
    L.circle(hx + s * 0.09, hy + s * 0.12, s * 0.03, INK)
    L.circle(hx - s * 0.1, hy - s * 0.08, s * 0.04, INK)
    L.circle(hx + s * 0.1, hy - s * 0.08, s * 0.04, INK)
    L.poly([(hx - s * 0.18, hy - s * 0.2), (hx - s * 0.3, hy - s * 0.36), (hx - s * 0.1, hy - s * 0.24)], CREAM_DARK)
    L.poly([(hx + s * 0.18, hy - s * 0.2), (hx + s * 0.3, hy - s * 0.36), (hx + s * 0.1, hy - s * 0.24)], CREAM_DARK)


def pig(L, cx, cy, s):
    pink, dark = (0xf7, 0xb8, 0xc4), (0xe8, 0x93, 0xa5)
    L.ellipse(cx - s * 0.45, cy - s * 0.3, s * 0.9, s * 0.6, pink)
    for dx in (-0.28, 0.2):
        L.rrect(cx + dx * s, cy + s * 0.16, s * 0.12, s * 0.2, s * 0.04, dark)
    hx, hy = cx + s * 0.42, cy - s * 0.08
    L.circle(hx, hy, s * 0.24, pink)
    L.poly([(hx - s * 0.16, hy - s * 0.16), (hx - s * 0.08, hy - s * 0.34), (hx, hy - s * 0.2)], dark)
    L.ellipse(hx + s * 0.06, hy - s * 0.02, s * 0.2, s * 0.15, dark)
    L.circle(hx + s * 0.12, hy + s * 0.05, s * 0.02, INK)
    L.circle(hx + s * 0.2, hy + s * 0.05, s * 0.02, INK)
    L.circle(hx - s * 0.04, hy - s * 0.07, s * 0.03, INK)


def hen(L, cx, cy, s):
    L.ellipse(cx - s * 0.4, cy - s * 0.3, s * 0.8, s * 0.6, WHITE)
    L.poly([(cx - s * 0.36, cy - s * 0.1), (cx - s * 0.62, cy - s * 0.36), (cx - s * 0.5, cy + s * 0.05)], WHITE)
    L.circle(cx + s * 0.26, cy - s * 0.32, s * 0.22, WHITE)
    L.circle(cx + s * 0.24, cy - s * 0.56, s * 0.08, BERRY)
    L.circle(cx + s * 0.34, cy - s * 0.52, s * 0.07, BERRY)
    L.poly([(cx + s * 0.44, cy - s * 0.34), (cx + s * 0.6, cy - s * 0.28), (cx + s * 0.44, cy - s * 0.22)], GOLD)
    L.circle(cx + s * 0.32, cy - s * 0.36, s * 0.035, INK)
    L.ellipse(cx - s * 0.16, cy - s * 0.1, s * 0.34, s * 0.22, CREAM_DARK)
    for dx in (-0.08, 0.1):
        L.line([(cx + dx * s, cy + s * 0.28), (cx + dx * s, cy + s * 0.42)], GOLD_DARK, s * 0.05)


def haystack(L, cx, cy, w, h):
    L.ellipse(cx - w / 2, cy - h / 2, w, h, GOLD_DARK)
    L.ellipse(cx - w / 2 + 4, cy - h / 2, w - 8, h - 10, GOLD)
    rnd = random.Random(3)
    for _ in range(40):
        x = cx + rnd.uniform(-w * 0.4, w * 0.4)
        y = cy + rnd.uniform(-h * 0.35, h * 0.3)
        a = rnd.uniform(-0.6, 0.6)
        L.line([(x, y), (x + 14 * math.sin(a), y + 14 * math.cos(a))], GOLD_DARK, 2)
    L.ellipse(cx - w * 0.3, cy - h * 0.38, w * 0.4, h * 0.18, GOLD_LIGHT)


def animals_group(w=440, h=250):
    """The flock in front of the hay. The menu's play button covers the lower quarter of this
    picture, so the animals stand in its upper part; the peeking sheep hides behind the hay."""
    L = Layer(w, h)
    haystack(L, w / 2, h * 0.4, 250, 196)
    L.ellipse(40, h * 0.62, w - 80, 30, GRASS)
    cow(L, w * 0.27, h * 0.5, 106)
    pig(L, w * 0.76, h * 0.58, 80)
    hen(L, w * 0.92, h * 0.42, 44)
    sheep_body(L, w * 0.55, h * 0.62, 72)
    sheep_head(L, w * 0.5, h * 0.58, 56)
    return outlined(L)


def foreground(w=640, h=300):
    """Grass bank, a fence and flowers along the bottom of the menu."""
    L = Layer(w, h)
    # fence
    for x in range(10, w, 70):
        L.rrect(x, 40, 18, 120, 6, WOOD)
        L.poly([(x, 44), (x + 9, 30), (x + 18, 44)], WOOD)
    L.rrect(0, 66, w, 16, 6, WOOD)
    L.rrect(0, 108, w, 16, 6, WOOD)
    L.rect(0, 78, w, 4, WOOD_DARK)
    L.rect(0, 120, w, 4, WOOD_DARK)
    pts = wave_line(w, 150, 10, 60, 0.7)
    L.poly([(0, h)] + pts + [(w, h)], GRASS)
    pts2 = wave_line(w, 190, 8, 45, 2.2)
    L.poly([(0, h)] + pts2 + [(w, h)], GRASS_DARK)
    rnd = random.Random(11)
    for i in range(46):
        x = rnd.uniform(0, w)
        y = rnd.uniform(140, 160)
        L.poly([(x - 6, y + 14), (x + rnd.uniform(-4, 4), y - rnd.uniform(8, 20)), (x + 6, y + 14)], GRASS_LIGHT)
    for i in range(14):
        x = rnd.uniform(20, w - 20)
        y = rnd.uniform(150, 175)
        flower(L, x, y, rnd.uniform(4, 6), rnd.choice([WHITE, BERRY, GOLD_LIGHT, (0xff, 0xd6, 0xe0)]))
    img = outlined(L)
    return img


def archer_small(w=110, h=150):
    """The archer in a green hood, standing, bow in hand (the inventory's portrait)."""
    L = Layer(w, h)
    cx = w * 0.45
    # legs and boots
    L.rrect(cx - 16, 100, 13, 36, 5, WOOD_DARK)
    L.rrect(cx + 3, 100, 13, 36, 5, WOOD_DARK)
    L.rrect(cx - 20, 130, 19, 10, 4, (0x5a, 0x3a, 0x30))
    L.rrect(cx + 2, 130, 19, 10, 4, (0x5a, 0x3a, 0x30))
    # tunic and cape
    L.poly([(cx - 26, 108), (cx - 18, 52), (cx + 18, 52), (cx + 26, 108)], GRASS)
    L.rect(cx - 22, 86, 44, 7, WOOD)
    L.rect(cx - 4, 86, 8, 7, GOLD)
    # head and hood
    L.circle(cx, 38, 24, GRASS_DARK)
    L.poly([(cx - 6, 16), (cx + 28, 6), (cx + 14, 28)], GRASS_DARK)
    L.circle(cx, 42, 17, SKIN)
    L.pie(cx, 36, 18, 180, 360, WOOD_DARK)
    L.circle(cx - 6, 44, 2.4, INK)
    L.circle(cx + 6, 44, 2.4, INK)
    L.arc(cx, 48, 5, 30, 150, INK, 1.6)
    # quiver and bow
    L.rrect(cx - 32, 50, 12, 40, 4, WOOD_DARK)
    for dx in (-30, -25):
        L.line([(cx + dx, 50), (cx + dx - 2, 40)], BERRY, 3)
    L.arc(cx + 20, 80, 40, -70, 70, WOOD, 6)
    L.line([(cx + 20 + 40 * math.cos(math.radians(-70)), 80 + 40 * math.sin(math.radians(-70))),
            (cx + 20 + 40 * math.cos(math.radians(70)), 80 + 40 * math.sin(math.radians(70)))], CREAM, 1.6)
    L.circle(cx + 26, 80, 6, SKIN)
    return outlined(L)


def flying_arrow(w, h, x0, y0, x1, y1):
    """An arrow from its fletching at (x0, y0) to its head past (x1, y1), outlined."""
    A = Layer(w, h)
    A.line([(x0, y0), (x1, y1)], WOOD_DARK, 12)
    A.line([(x0, y0 - 3), (x1, y1 - 3)], WOOD, 6)
    ang = math.atan2(y1 - y0, x1 - x0)
    ux, uy = math.cos(ang), math.sin(ang)
    px, py = -uy, ux
    tip = (x1 + ux * 40, y1 + uy * 40)
    A.poly([tip, (x1 + px * 22, y1 + py * 22), (x1 + ux * 6, y1 + uy * 6), (x1 - px * 22, y1 - py * 22)],
           (0xc9, 0xd3, 0xdb))
    A.poly([tip, (x1 + ux * 6, y1 + uy * 6), (x1 - px * 22, y1 - py * 22)], (0xe8, 0xee, 0xf2))
    for k in range(2):
        bx, by = x0 + ux * (10 + k * 26), y0 + uy * (10 + k * 26)
        for side in (-1, 1):
            col = BERRY if side < 0 else lighter(BERRY, 0.3)
            A.poly([(bx, by), (bx + ux * 34, by + uy * 34), (bx + ux * 22 + side * px * 20, by + uy * 22 + side * py * 20),
                    (bx - ux * 6 + side * px * 20, by - uy * 6 + side * py * 20)], col if k == 0 else CREAM)
    return outlined(A, 4)


def meadow_badge(w, h, cx, cy, r=150):
    """A gold ring around a round window on the meadow (a sheep under the sun), outlined."""
    B = Layer(w, h)
    B.circle(cx, cy + 6, r + 14, GOLD_DARK)
    B.circle(cx, cy, r + 14, GOLD)
    B.circle(cx, cy, r, GOLD_DARK)
    hole = Layer(w, h)
    hole.circle(cx, cy + 2, r - 4, WHITE)
    scene = Layer(w, h)
    for y in range(int(cy - r), int(cy + r)):
        t = (y - (cy - r)) / (2 * r)
        scene.rect(0, y, w, 1.3, mix(SKY_TOP, SKY_LOW, t))
    scene.circle(cx + 68, cy - 70, 34, (255, 244, 196))
    scene.circle(cx + 68, cy - 70, 24, (255, 232, 150))
    for ccx, ccy, sc in ((cx - 70, cy - 86, 1.0), (cx + 10, cy - 40, 0.7)):
        for dx, dy, rr in ((-22, 4, 16), (0, -6, 22), (24, 2, 17), (2, 8, 18)):
            scene.circle(ccx + dx * sc, ccy + dy * sc, rr * sc, WHITE)
    hill(scene, [(x, y + cy - 182) for x, y in wave_line(w, 226, 14, 40, 1.0)], mix(GRASS_LIGHT, SKY_TOP, 0.35), w, h)
    for x, sz in ((cx - 108, 46), (cx + 116, 40), (cx + 80, 30)):
        tree(scene, x, cy + 50, sz)
    hill(scene, [(x, y + cy - 182) for x, y in wave_line(w, 250, 10, 36, 2.6)], GRASS_LIGHT, w, h)
    hill(scene, [(x, y + cy - 182) for x, y in wave_line(w, 290, 8, 30, 0.4)], GRASS, w, h)
    rnd = random.Random(5)
    for _ in range(26):
        flower(scene, rnd.uniform(cx - r, cx + r), rnd.uniform(cy + 80, cy + r), rnd.uniform(2.5, 4),
               rnd.choice([WHITE, GOLD_LIGHT, (0xff, 0xd6, 0xe0)]))
    sheep_body(scene, cx - 20, cy + 92, 92)
    sheep_head(scene, cx - 66, cy + 70, 76)
    scene.clip_to(hole)
    B.paste(scene)
    return outlined(B, 4)


APP_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def app_icon(size):
    """The application icon: the title badge with its arrow, without the name (too small to
    read in a launcher), drawn once large and scaled down to `size` pixels square."""
    d = 400
    base = Layer(d, d)
    base.paste(flying_arrow(d, d, 34, 352, 334, 62))
    base.paste(meadow_badge(d, d, d / 2, d / 2 - 4))
    return base.final().resize((size, size), Image.LANCZOS)


def splash_logo(w=580, h=410):
    """The title badge: a round window on the meadow, an arrow flying through it, the name on a
    ribbon below."""
    cx, cy, r = w / 2, 182, 150
    base = Layer(w, h)
    # the arrow behind the badge, from lower left to upper right
    base.paste(flying_arrow(w, h, 70, 330, 520, 40))
    base.paste(meadow_badge(w, h, cx, cy, r))
    # the name on a ribbon, overlapping the badge's foot
    from common import ribbon
    rb = ribbon(560, 126)
    base.paste(rb, (w - 560) / 2, cy + r - 40)
    title = word_art("Meadow Archer", 54, WHITE, shade=GOLD_LIGHT, edge=INK, edge_w=4.5)
    base.paste(title, cx - title.w / 2, cy + r - 40 + 12 + 32 - title.h / 2 + 2)
    # sparkles
    S = Layer(w, h)
    for sx, sy, ss in ((78, 120, 16), (500, 210, 12), (110, 250, 10), (460, 90, 9)):
        S.poly([(sx, sy - ss), (sx + ss * 0.28, sy - ss * 0.28), (sx + ss, sy), (sx + ss * 0.28, sy + ss * 0.28),
                (sx, sy + ss), (sx - ss * 0.28, sy + ss * 0.28), (sx - ss, sy), (sx - ss * 0.28, sy - ss * 0.28)],
               WHITE)
    base.paste(outlined(S, 2.5))
    return base.final()


def selector_background(w=320, h=568):
    """Half-size backdrop of the stage selector (shown at scale 2): open sky over distant hills."""
    img = sky(w, h, SKY_TOP, SKY_LOW)
    L = Layer(w, h)
    L.circle(60, 70, 40, (255, 248, 214, 110))
    L.circle(60, 70, 26, (255, 240, 180, 200))
    for cx, cy, s in ((250, 60, 0.9), (90, 160, 0.7), (220, 250, 0.6), (60, 330, 0.8), (250, 400, 0.7)):
        for dx, dy, r in ((-22, 4, 16), (0, -6, 22), (24, 2, 17), (2, 8, 18)):
            L.circle(cx + dx * s, cy + dy * s, r * s, (255, 255, 255, 205))
    hill(L, wave_line(w, h - 92, 10, 40, 0.3), mix(GRASS_LIGHT, SKY_TOP, 0.5), w, h)
    for x, s in ((30, 30), (280, 36)):
        tree(L, x, h - 70, s)
    hill(L, wave_line(w, h - 62, 8, 30, 1.9), GRASS_LIGHT, w, h)
    hill(L, wave_line(w, h - 30, 5, 26, 0.9), GRASS, w, h)
    img.alpha_composite(L.final())
    return img
