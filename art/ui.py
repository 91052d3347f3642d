"""Panels, buttons and the icon set of the menus and the battle HUD."""

import math

from style import (BERRY, BERRY_DARK, BLUE, BLUE_DARK, CREAM, CREAM_DARK, GOLD, GOLD_DARK,
                   GOLD_LIGHT, GRASS, GRASS_DARK, GRASS_LIGHT, GREY, GREY_DARK, INK, OUTLINE,
                   WHITE, WOOD, WOOD_DARK, Layer, darker, lighter, mix, outlined)

# Button colour families: (face, bottom edge)
FACES = {
    "green": (GRASS_LIGHT, GRASS_DARK),
    "gold": (GOLD, GOLD_DARK),
    "berry": (BERRY, BERRY_DARK),
    "blue": (BLUE, BLUE_DARK),
    "wood": (WOOD, WOOD_DARK),
    "cream": (CREAM, CREAM_DARK),
    "grey": (GREY, GREY_DARK),
}


def face_colors(kind, pressed=False, disabled=False):
    face, edge = FACES[kind]
    if disabled:
        face, edge = mix(face, GREY, 0.75), mix(edge, GREY_DARK, 0.75)
    if pressed:
        face, edge = darker(face, 0.12), darker(edge, 0.1)
    return face, edge


def button_layer(w, h, kind="green", pressed=False, disabled=False, r=None, circle=False):
    """A chunky button: ink outline, 4-point darker bottom edge, face with a top highlight.

    Returns (outlined layer, face box (x, y, w, h)) so callers can centre a glyph on the face.
    """
    o = OUTLINE
    r = (min(w, h) / 2 if circle else (r if r is not None else min(22, h / 2.6)))
    face, edge = face_colors(kind, pressed, disabled)
    L = Layer(w, h)
    drop = 4
    sink = 3 if pressed else 0
    fy = o + sink
    fh = h - 2 * o - drop - sink + (drop - 1 if pressed else 0)
    F = Layer(w, h)
    if circle:
        L.ellipse(o, o + sink, w - 2 * o, h - 2 * o - sink, edge)
        F.ellipse(o, fy, w - 2 * o, fh, face)
    else:
        L.rrect(o, o + sink, w - 2 * o, h - 2 * o - sink, r - o, edge)
        F.rrect(o, fy, w - 2 * o, fh, r - o, face)
    # highlight band on the top part of the face, kept inside the face
    hi = Layer(w, h)
    hi.rrect(o + 5, fy + 4, w - 2 * o - 10, fh * 0.42, max(2, r - o - 5), lighter(face, 0.42) + (150,))
    hi.clip_to(F)
    F.paste(hi)
    L.paste(F)
    return outlined(L), (o, fy, w - 2 * o, fh)


def paste_center(base, glyph, cx, cy):
    base.paste(glyph, cx - glyph.w / 2, cy - glyph.h / 2)


# ---------------------------------------------------------------------------------------------
# Icons. Each draws a white glyph (or its own colours) centred at (cx, cy) with size s onto a
# fresh layer; `icon()` wraps it with a soft dark edge so it reads on any button colour.


def _g_gear(L, cx, cy, s, c):
    n = 8
    ro, ri = s * 0.48, s * 0.36
    pts = []
    for i in range(n * 2):
        a0 = math.pi * 2 * i / (n * 2)
        r = ro if i % 2 == 0 else ri
        for da in (-0.17, 0.17):
            pts.append((cx + r * math.cos(a0 + da), cy + r * math.sin(a0 + da)))
    L.poly(pts, c)
    L.circle(cx, cy, s * 0.36, c)


def _g_trophy(L, cx, cy, s, c):
    L.rrect(cx - s * 0.3, cy - s * 0.42, s * 0.6, s * 0.46, s * 0.22, c)
    L.rect(cx - s * 0.3, cy - s * 0.42, s * 0.6, s * 0.2, c)
    L.arc(cx - s * 0.3, cy - s * 0.22, s * 0.14, 90, 270, c, s * 0.08)
    L.arc(cx + s * 0.3, cy - s * 0.22, s * 0.14, -90, 90, c, s * 0.08)
    L.rect(cx - s * 0.07, cy + s * 0.02, s * 0.14, s * 0.2, c)
    L.rrect(cx - s * 0.26, cy + s * 0.2, s * 0.52, s * 0.18, s * 0.05, c)


def _g_bag(L, cx, cy, s, c):
    L.arc(cx, cy - s * 0.2, s * 0.16, 180, 360, c, s * 0.09)
    L.rrect(cx - s * 0.38, cy - s * 0.22, s * 0.76, s * 0.62, s * 0.16, c)
    L.rrect(cx - s * 0.3, cy - s * 0.33, s * 0.6, s * 0.18, s * 0.08, c)


def _g_shop(L, cx, cy, s, c):
    # market stall: striped awning over a counter
    L.poly([(cx - s * 0.46, cy - s * 0.1), (cx - s * 0.36, cy - s * 0.4), (cx + s * 0.36, cy - s * 0.4),
            (cx + s * 0.46, cy - s * 0.1)], c)
    for i in range(4):
        L.circle(cx - s * 0.345 + i * s * 0.23, cy - s * 0.1, s * 0.115, c)
    L.rect(cx - s * 0.36, cy - s * 0.02, s * 0.08, s * 0.38, c)
    L.rect(cx + s * 0.28, cy - s * 0.02, s * 0.08, s * 0.38, c)
    L.rrect(cx - s * 0.44, cy + s * 0.16, s * 0.88, s * 0.24, s * 0.06, c)


def _g_speaker(L, cx, cy, s, c):
    L.rect(cx - s * 0.42, cy - s * 0.14, s * 0.2, s * 0.28, c)
    L.poly([(cx - s * 0.26, cy - s * 0.14), (cx + s * 0.02, cy - s * 0.38), (cx + s * 0.02, cy + s * 0.38),
            (cx - s * 0.26, cy + s * 0.14)], c)
    L.arc(cx + s * 0.02, cy, s * 0.2, -45, 45, c, s * 0.08)
    L.arc(cx + s * 0.02, cy, s * 0.36, -45, 45, c, s * 0.08)


def _g_note(L, cx, cy, s, c):
    L.ellipse(cx - s * 0.4, cy + s * 0.12, s * 0.3, s * 0.24, c)
    L.ellipse(cx + s * 0.06, cy + s * 0.02, s * 0.3, s * 0.24, c)
    L.rect(cx - s * 0.16, cy - s * 0.36, s * 0.08, s * 0.6, c)
    L.rect(cx + s * 0.3, cy - s * 0.46, s * 0.08, s * 0.6, c)
    L.poly([(cx - s * 0.16, cy - s * 0.36), (cx + s * 0.38, cy - s * 0.46), (cx + s * 0.38, cy - s * 0.3),
            (cx - s * 0.16, cy - s * 0.2)], c)


def _g_vibrate(L, cx, cy, s, c):
    L.rrect(cx - s * 0.18, cy - s * 0.4, s * 0.36, s * 0.8, s * 0.08, c)
    for side in (-1, 1):
        x = cx + side * s * 0.3
        L.line([(x, cy - s * 0.22), (x + side * s * 0.07, cy - s * 0.1), (x, cy + s * 0.02),
                (x + side * s * 0.07, cy + s * 0.14), (x, cy + s * 0.24)], c, s * 0.06)


def _g_shake(L, cx, cy, s, c):
    clear = (0, 0, 0, 0)
    for dx, keep in ((-s * 0.1, False), (s * 0.06, True)):
        L.rrect(cx + dx - s * 0.24, cy - s * 0.3, s * 0.48, s * 0.6, s * 0.08, c)
        L.rrect(cx + dx - s * 0.16, cy - s * 0.22, s * 0.32, s * 0.44, s * 0.04, clear)
    L.circle(cx + s * 0.06, cy, s * 0.08, c)
    for side in (-1, 1):
        x = cx + s * 0.06 + side * s * 0.38
        L.line([(x, cy - s * 0.16), (x, cy + s * 0.16)], c, s * 0.06)


def _g_pause(L, cx, cy, s, c):
    L.rrect(cx - s * 0.3, cy - s * 0.36, s * 0.2, s * 0.72, s * 0.06, c)
    L.rrect(cx + s * 0.1, cy - s * 0.36, s * 0.2, s * 0.72, s * 0.06, c)


def _g_play(L, cx, cy, s, c):
    L.poly([(cx - s * 0.26, cy - s * 0.4), (cx + s * 0.4, cy), (cx - s * 0.26, cy + s * 0.4)], c)


def _g_restart(L, cx, cy, s, c):
    L.arc(cx, cy, s * 0.3, -60, 220, c, s * 0.13)
    a = math.radians(-60)
    tx, ty = cx + s * 0.3 * math.cos(a), cy + s * 0.3 * math.sin(a)
    L.poly([(tx - s * 0.2, ty - s * 0.06), (tx + s * 0.1, ty - s * 0.22), (tx + s * 0.08, ty + s * 0.16)], c)


def _g_home(L, cx, cy, s, c):
    L.poly([(cx - s * 0.46, cy - s * 0.02), (cx, cy - s * 0.42), (cx + s * 0.46, cy - s * 0.02)], c)
    L.rect(cx - s * 0.32, cy - s * 0.06, s * 0.64, s * 0.44, c)


def _g_next(L, cx, cy, s, c):
    for dx in (-0.22, 0.12):
        L.poly([(cx + s * (dx - 0.14), cy - s * 0.36), (cx + s * (dx + 0.26), cy),
                (cx + s * (dx - 0.14), cy + s * 0.36)], c)


def _g_close(L, cx, cy, s, c):
    d = s * 0.3
    L.line([(cx - d, cy - d), (cx + d, cy + d)], c, s * 0.18)
    L.line([(cx - d, cy + d), (cx + d, cy - d)], c, s * 0.18)


def _g_check(L, cx, cy, s, c):
    L.line([(cx - s * 0.34, cy + s * 0.02), (cx - s * 0.1, cy + s * 0.26), (cx + s * 0.36, cy - s * 0.26)],
           c, s * 0.17)


def _g_back(L, cx, cy, s, c):
    L.poly([(cx - s * 0.42, cy), (cx - s * 0.04, cy - s * 0.36), (cx - s * 0.04, cy + s * 0.36)], c)
    L.rrect(cx - s * 0.12, cy - s * 0.13, s * 0.52, s * 0.26, s * 0.08, c)


def _g_plus(L, cx, cy, s, c):
    L.rrect(cx - s * 0.38, cy - s * 0.11, s * 0.76, s * 0.22, s * 0.08, c)
    L.rrect(cx - s * 0.11, cy - s * 0.38, s * 0.22, s * 0.76, s * 0.08, c)


def _g_chev_left(L, cx, cy, s, c):
    L.line([(cx + s * 0.14, cy - s * 0.32), (cx - s * 0.18, cy), (cx + s * 0.14, cy + s * 0.32)], c, s * 0.2)


def _g_chev_right(L, cx, cy, s, c):
    L.line([(cx - s * 0.14, cy - s * 0.32), (cx + s * 0.18, cy), (cx - s * 0.14, cy + s * 0.32)], c, s * 0.2)


def _g_up(L, cx, cy, s, c):
    L.poly([(cx, cy - s * 0.42), (cx + s * 0.38, cy), (cx - s * 0.38, cy)], c)
    L.rect(cx - s * 0.14, cy - s * 0.02, s * 0.28, s * 0.42, c)


def _g_down(L, cx, cy, s, c):
    L.poly([(cx, cy + s * 0.42), (cx + s * 0.38, cy), (cx - s * 0.38, cy)], c)
    L.rect(cx - s * 0.14, cy - s * 0.4, s * 0.28, s * 0.42, c)


def _g_tri_down(L, cx, cy, s, c):
    L.poly([(cx - s * 0.36, cy - s * 0.16), (cx + s * 0.36, cy - s * 0.16), (cx, cy + s * 0.24)], c)


def _g_tri_up(L, cx, cy, s, c):
    L.poly([(cx - s * 0.36, cy + s * 0.2), (cx + s * 0.36, cy + s * 0.2), (cx, cy - s * 0.2)], c)


def _g_pencil(L, cx, cy, s, c):
    L.line([(cx - s * 0.22, cy + s * 0.22), (cx + s * 0.28, cy - s * 0.28)], c, s * 0.2, round_caps=False)
    L.poly([(cx - s * 0.36, cy + s * 0.36), (cx - s * 0.3, cy + s * 0.12), (cx - s * 0.12, cy + s * 0.3)], c)
    L.circle(cx + s * 0.3, cy - s * 0.3, s * 0.1, c)


def _g_share(L, cx, cy, s, c):
    pts = [(cx + s * 0.26, cy - s * 0.3), (cx - s * 0.24, cy), (cx + s * 0.26, cy + s * 0.3)]
    L.line(pts, c, s * 0.08)
    for x, y in pts:
        L.circle(x, y, s * 0.13, c)


def _g_upload(L, cx, cy, s, c):
    L.poly([(cx, cy - s * 0.42), (cx + s * 0.3, cy - s * 0.1), (cx - s * 0.3, cy - s * 0.1)], c)
    L.rect(cx - s * 0.1, cy - s * 0.12, s * 0.2, s * 0.34, c)
    L.rrect(cx - s * 0.38, cy + s * 0.26, s * 0.76, s * 0.14, s * 0.05, c)


def _g_crosshair(L, cx, cy, s, c):
    L.arc(cx, cy, s * 0.3, 0, 360, c, s * 0.09)
    for a in range(0, 360, 90):
        r = math.radians(a)
        L.line([(cx + s * 0.16 * math.cos(r), cy + s * 0.16 * math.sin(r)),
                (cx + s * 0.46 * math.cos(r), cy + s * 0.46 * math.sin(r))], c, s * 0.08)


GLYPHS = {
    "gear": _g_gear, "trophy": _g_trophy, "bag": _g_bag, "shop": _g_shop, "speaker": _g_speaker,
    "note": _g_note, "vibrate": _g_vibrate, "shake": _g_shake, "pause": _g_pause, "play": _g_play,
    "restart": _g_restart, "home": _g_home, "next": _g_next, "close": _g_close,
    "check": _g_check, "back": _g_back, "plus": _g_plus, "chev_left": _g_chev_left,
    "chev_right": _g_chev_right, "up": _g_up, "down": _g_down, "tri_down": _g_tri_down,
    "tri_up": _g_tri_up, "pencil": _g_pencil, "share": _g_share, "upload": _g_upload,
    "crosshair": _g_crosshair,
}


def glyph(name, s, color=WHITE, edge=None):
    """An icon glyph of size s on its own layer, with a thin outline of `edge` (ink by default)."""
    pad = 4
    L = Layer(s + 2 * pad, s + 2 * pad)
    GLYPHS[name](L, pad + s / 2, pad + s / 2, s, color)
    if name == "gear":
        hole = Layer(L.w, L.h)
        hole.circle(pad + s / 2, pad + s / 2, s * 0.15, (255, 255, 255))
        L.punch(hole)
    out = outlined(L, 2.5, edge or INK)
    if name in DETAILS:
        DETAILS[name](out, pad + s / 2, pad + s / 2, s, edge or INK)
    return out


def _d_bag(L, cx, cy, s, c):
    L.arc(cx, cy - s * 0.55, s * 0.5, 60, 120, c, s * 0.05)
    L.rrect(cx - s * 0.09, cy - s * 0.04, s * 0.18, s * 0.16, s * 0.04, c)
    L.rrect(cx - s * 0.05, cy - s * 0.01, s * 0.1, s * 0.1, s * 0.02, GOLD)


def _d_shop(L, cx, cy, s, c):
    for k in range(1, 4):
        x = cx - s * 0.36 + k * s * 0.18
        L.line([(x, cy - s * 0.38), (x + (k - 2) * s * 0.03, cy - s * 0.12)], c, s * 0.035)
    L.rrect(cx - s * 0.14, cy + s * 0.02, s * 0.28, s * 0.14, s * 0.04, BERRY)


def _d_trophy(L, cx, cy, s, c):
    L.poly([(cx, cy - s * 0.34), (cx + s * 0.05, cy - s * 0.24), (cx + s * 0.13, cy - s * 0.23),
            (cx + s * 0.07, cy - s * 0.16), (cx + s * 0.09, cy - s * 0.07), (cx, cy - s * 0.12),
            (cx - s * 0.09, cy - s * 0.07), (cx - s * 0.07, cy - s * 0.16), (cx - s * 0.13, cy - s * 0.23),
            (cx - s * 0.05, cy - s * 0.24)], GOLD)


DETAILS = {"bag": _d_bag, "shop": _d_shop, "trophy": _d_trophy}



def icon_button(w, h, kind, glyph_name, pressed=False, disabled=False, circle=False, gs=None, r=None,
                slash=False):
    L, (fx, fy, fw, fh) = button_layer(w, h, kind, pressed, disabled, r=r, circle=circle)
    s = gs or min(fw, fh) * 0.62
    g = glyph(glyph_name, s, WHITE if not disabled else (240, 240, 240))
    paste_center(L, g, fx + fw / 2, fy + fh / 2)
    if slash:
        S = Layer(w, h)
        cx, cy = fx + fw / 2, fy + fh / 2
        S.line([(cx - s * 0.45, cy + s * 0.45), (cx + s * 0.45, cy - s * 0.45)], BERRY, s * 0.14)
        L.paste(outlined(S, 2.5))
    return L


# ---------------------------------------------------------------------------------------------
# Panels


def panel(w, h, kind="wood", r=22):
    """Rounded panel: a wooden frame around a cream board, or a plain cream card."""
    o = OUTLINE
    L = Layer(w, h)
    if kind == "wood":
        L.rrect(o, o, w - 2 * o, h - 2 * o, r, WOOD_DARK)
        L.rrect(o, o, w - 2 * o, h - 2 * o - 5, r, WOOD)
        # light grain on the frame
        L.rrect(o + 4, o + 3, w - 2 * o - 8, 6, 3, lighter(WOOD, 0.25))
        fw = max(14, min(w, h) * 0.07)
        inner = (o + fw, o + fw, w - 2 * o - 2 * fw, h - 2 * o - 2 * fw - 4)
        L.rrect(inner[0] - 3, inner[1] - 3, inner[2] + 6, inner[3] + 6, r - fw / 2 + 3, INK)
        L.rrect(*inner, max(6, r - fw / 2), CREAM)
        # nails in the corners of the frame
        for nx, ny in ((o + fw / 2, o + fw / 2), (w - o - fw / 2, o + fw / 2),
                       (o + fw / 2, h - o - fw / 2 - 4), (w - o - fw / 2, h - o - fw / 2 - 4)):
            L.circle(nx, ny, 3.2, WOOD_DARK)
            L.circle(nx - 0.6, ny - 0.6, 1.6, lighter(WOOD, 0.5))
    else:
        L.rrect(o, o, w - 2 * o, h - 2 * o, r, CREAM_DARK)
        L.rrect(o, o, w - 2 * o, h - 2 * o - 4, r, CREAM)
    return outlined(L)


def card(w, h, face=CREAM, edge=CREAM_DARK, r=14, inset=False):
    """A small rounded card (slots, rows, boxes). `inset` draws it sunk into the panel."""
    o = OUTLINE
    L = Layer(w, h)
    if inset:
        L.rrect(o, o, w - 2 * o, h - 2 * o, r, edge)
        L.rrect(o, o + 4, w - 2 * o, h - 2 * o - 4, r, face)
    else:
        L.rrect(o, o, w - 2 * o, h - 2 * o, r, edge)
        L.rrect(o, o, w - 2 * o, h - 2 * o - 4, r, face)
    return outlined(L)


def bar(w, h, fill, r=None, inset=0, empty=False):
    """A progress bar body. `empty` draws the trough; otherwise the filled part (with a shine)."""
    o = OUTLINE
    r = r if r is not None else h / 2
    L = Layer(w, h)
    if empty:
        L.rrect(o, o, w - 2 * o, h - 2 * o, r, darker(fill, 0.55))
        L.rrect(o, o + 3, w - 2 * o, h - 2 * o - 3, r, darker(fill, 0.35))
        return outlined(L)
    L.rrect(0, 0, w, h, r, darker(fill, 0.18))
    L.rrect(0, 0, w, h - max(2, h * 0.22), r, fill)
    L.rrect(h * 0.3, h * 0.16, w - h * 0.6, max(2, h * 0.22), h * 0.12, lighter(fill, 0.55))
    return L


def coin(s):
    L = Layer(s, s * 1.1)
    cx, cy = s / 2, s * 0.55
    L.ellipse(OUTLINE, OUTLINE + s * 0.06, s - 2 * OUTLINE, s - 2 * OUTLINE, GOLD_DARK)
    L.ellipse(OUTLINE, OUTLINE, s - 2 * OUTLINE, s - 2 * OUTLINE, GOLD)
    L.ellipse(s * 0.22, s * 0.2, s * 0.56, s * 0.56, GOLD_DARK)
    L.ellipse(s * 0.25, s * 0.24, s * 0.5, s * 0.5, GOLD_LIGHT)
    pts = []
    for i in range(10):
        r = s * (0.17 if i % 2 == 0 else 0.075)
        a = math.radians(-90 + i * 36)
        pts.append((cx + r * math.cos(a), cy - s * 0.05 + r * math.sin(a)))
    L.poly(pts, GOLD_DARK)
    L.ellipse(s * 0.2, s * 0.12, s * 0.2, s * 0.12, lighter(GOLD, 0.7))
    return outlined(L)


def star(s, fill=GOLD, edge=GOLD_DARK, hollow=False):
    L = Layer(s, s)
    cx, cy = s / 2, s * 0.53
    pts = []
    for i in range(10):
        r = s * (0.46 if i % 2 == 0 else 0.2)
        a = math.radians(-90 + i * 36)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    if hollow:
        L.poly(pts, fill)
        inner = [(cx + (x - cx) * 0.62, cy + (y - cy) * 0.62 + s * 0.02) for x, y in pts]
        L.poly(inner, edge)
        return outlined(L)
    L.poly(pts, edge)
    L.poly([(x, y - s * 0.04) for x, y in pts], fill)
    top = [(cx + (x - cx) * 0.55, cy + (y - cy) * 0.55 - s * 0.1) for x, y in pts]
    L.poly(top, lighter(fill, 0.45))
    return outlined(L)


def heart(s, fill=BERRY):
    L = Layer(s, s)
    pts = []
    for i in range(64):
        t = math.pi * 2 * i / 64
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((s / 2 + x * s / 38, s * 0.48 + y * s / 38))
    L.poly(pts, darker(fill, 0.15))
    L.poly([(x, y - s * 0.05) for x, y in pts], fill)
    L.ellipse(s * 0.22, s * 0.22, s * 0.2, s * 0.14, lighter(fill, 0.6))
    return outlined(L)
