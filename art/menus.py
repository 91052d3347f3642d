"""Main menu, stage selector, inventory, store and leaderboard frames."""

import math
import random

from style import (BERRY, BERRY_DARK, BLUE, BLUE_DARK, CREAM, CREAM_DARK, GOLD, GOLD_DARK,
                   GOLD_LIGHT, GRASS, GRASS_DARK, GRASS_LIGHT, GREY, GREY_DARK, INK, OUTLINE,
                   SKY_LOW, SKY_TOP, STONE, WHITE, WOOD, WOOD_DARK, Layer, darker, gradient,
                   lighter, mix, outlined, word_art)
from ui import bar, button_layer, card, coin, glyph, heart, icon_button, panel, paste_center, star
import scenery
from ui import FACES

FACES_OF = {k: v[0] for k, v in FACES.items()}

# ---------------------------------------------------------------------------------------------
# Main menu


def play_button(w, h, kind, pressed=False, disabled=False):
    """The big play buttons: the caption picture is centred on them, so the face stays clear but
    for a pair of arrow fletchings at its ends."""
    L, (fx, fy, fw, fh) = button_layer(w, h, kind, pressed, disabled, r=30)
    from style import darker
    face = FACES_OF[kind]
    D = Layer(w, h)
    cy = fy + fh / 2
    for side in (-1, 1):
        x = fx + (18 if side < 0 else fw - 18)
        for k in range(3):
            dx = -side * k * 9
            D.line([(x + dx, cy - 12), (x + dx + side * 7, cy), (x + dx, cy + 12)], darker(face, 0.18), 4)
    L.paste(D)
    return L


def frames_main():
    f = {}
    f["ms_bg_01.png"] = scenery.menu_background()
    f["ms_sheep_1.png"] = scenery.sheep_peek()
    f["ms_animals_group.png"] = scenery.animals_group()
    f["ms_fg_parts_1.png"] = scenery.foreground()
    f["ms_play_btn.png"] = play_button(360, 112, "green")
    f["ms_freeshoot_btn.png"] = play_button(360, 100, "gold")
    for name, kind, g in (("setting", "wood", "gear"), ("leaderboard", "blue", "trophy"),
                          ("bag", "gold", "bag"), ("shop", "berry", "shop")):
        f["ms_btn_%s.png" % name] = icon_button(108, 108, kind, g, circle=True)
        f["ms_btn_%s_on.png" % name] = icon_button(108, 108, kind, g, pressed=True, circle=True)
    return {k: _img(v) for k, v in f.items()}


def _img(v):
    return v.final() if hasattr(v, "final") else v


# ---------------------------------------------------------------------------------------------
# Stage selector


def stage_box(kind):
    w, h = 92, 100
    o = OUTLINE
    L = Layer(w, h)
    face, edge = {"normal": (CREAM, CREAM_DARK), "active": (GOLD_LIGHT, GOLD_DARK),
                  "dis": ((0xd6, 0xcf, 0xc2), GREY_DARK)}[kind]
    L.rrect(o, o, w - 2 * o, h - 2 * o, 20, edge)
    L.rrect(o, o, w - 2 * o, h - 2 * o - 5, 20, face)
    L.rrect(o + 8, o + 6, w - 2 * o - 16, 10, 5, lighter(face, 0.5))
    # a grass tuft along the bottom of open boxes
    if kind != "dis":
        for i in range(7):
            x = o + 8 + i * 11
            L.poly([(x, h - o - 12), (x + 5, h - o - 24 - (i % 2) * 5), (x + 10, h - o - 12)], GRASS_LIGHT)
        L.rrect(o + 4, h - o - 16, w - 2 * o - 8, 8, 4, GRASS_LIGHT)
    return outlined(L)


def star_row(n, w=84, h=30):
    L = Layer(w, h)
    for i in range(3):
        s = 26 if i == 1 else 22
        cx = w / 2 + (i - 1) * 27
        cy = h / 2 - (3 if i == 1 else 0)
        st = star(s, GOLD if i < n else (0xc9, 0xbf, 0xae), GOLD_DARK if i < n else (0xa0, 0x96, 0x86))
        L.paste(st, cx - s / 2, cy - s / 2)
    return L


def lock(w=36, h=42):
    L = Layer(w, h)
    L.arc(w / 2, 16, 10, 180, 360, STONE, 6)
    L.line([(w / 2 - 10, 16), (w / 2 - 10, 20)], STONE, 6)
    L.line([(w / 2 + 10, 16), (w / 2 + 10, 20)], STONE, 6)
    L.rrect(4, 18, w - 8, h - 22, 7, GOLD_DARK)
    L.rrect(4, 18, w - 8, h - 26, 7, GOLD)
    L.circle(w / 2, 29, 4, INK)
    L.rect(w / 2 - 1.5, 29, 3, 7, INK)
    return outlined(L, 2.5)


def active_mark(w=28, h=34):
    """A gold pointer aimed right, at the selected box (four copies ring the box)."""
    L = Layer(w, h)
    L.poly([(3, 4), (w - 4, h / 2), (3, h - 4), (10, h / 2)], GOLD)
    L.poly([(3, 4), (w - 4, h / 2), (10, h / 2)], GOLD_LIGHT)
    return outlined(L, 2.5)


def status_panel(w=400, h=92):
    o = OUTLINE
    L = Layer(w, h)
    L.rrect(40, 14, w - 40 - o, h - 20, 22, WOOD_DARK)
    L.rrect(40, 14, w - 40 - o, h - 25, 22, WOOD)
    L.rrect(48, 18, w - 56 - o, 6, 3, lighter(WOOD, 0.3))
    # the exp trough: its middle is 24 points above the bottom, from x 85 for 190 points
    L.rrect(82, h - 24 - 10, 196, 20, 10, INK)
    L.rrect(85, h - 24 - 7, 190, 14, 7, (0x5a, 0x3a, 0x30))
    return outlined(L)


def face_box(pressed=False):
    L, _ = button_layer(80, 80, "cream", pressed, circle=True)
    return L


def archer_face(s=64):
    """The player's portrait: a young archer in a green hood."""
    L = Layer(s, s)
    c = s / 2
    L.circle(c, c + 2, s * 0.44, GRASS_DARK)
    L.poly([(c - s * 0.1, s * 0.08), (c + s * 0.34, s * 0.02), (c + s * 0.16, s * 0.24)], GRASS_DARK)
    L.circle(c, c + 4, s * 0.3, (0xf6, 0xd2, 0xa8))
    L.pie(c, c - 2, s * 0.32, 180, 360, (0x8a, 0x55, 0x30))
    L.circle(c - s * 0.11, c + 6, 3, INK)
    L.circle(c + s * 0.11, c + 6, 3, INK)
    L.arc(c, c + 10, 6, 30, 150, INK, 2)
    L.circle(c - s * 0.2, c + 12, 4, (0xf2, 0x9a, 0x8a, 180))
    L.circle(c + s * 0.2, c + 12, 4, (0xf2, 0x9a, 0x8a, 180))
    L.poly([(c + s * 0.2, s * 0.12), (c + s * 0.42, s * 0.0), (c + s * 0.3, s * 0.2)], BERRY)
    return outlined(L, 2.5)


def points_mark(s=30):
    L = Layer(s, s)
    L.circle(s / 2, s / 2, s / 2 - 3, BERRY)
    L.rrect(s / 2 - 2.5, 7, 5, 10, 2.5, WHITE)
    L.circle(s / 2, 21, 2.6, WHITE)
    return outlined(L, 2.5)


def level_str():
    """The "Lv." caption of the status corner (the level number follows it)."""
    return word_art("Lv.", 22, GOLD_LIGHT, shadow=False)


def frames_select():
    f = {}
    for kind in ("normal", "active", "dis"):
        f["ss_stage_box_%s.png" % kind] = stage_box(kind)
    for n in range(4):
        f["ss_stage_star%d.png" % n] = star_row(n)
    f["ss_stage_locker.png"] = lock()
    f["ss_stage_active_mark.png"] = active_mark()
    f["ss_statu_panel.png"] = status_panel()
    f["ss_statu_expbar_fg.png"] = bar(190, 14, GOLD)
    f["ss_statu_levelstr.png"] = level_str()
    f["ss_face_box.png"] = face_box()
    f["ss_face_box_on.png"] = face_box(True)
    f["ss_face_img_1.png"] = archer_face()
    f["ss_statu_points_mark.png"] = points_mark()
    for suffix, pressed in (("", False), ("_on", True)):
        L, (fx, fy, fw, fh) = button_layer(240, 84, "green", pressed, r=26)
        paste_center(L, glyph("play", fh * 0.5), fx + 40, fy + fh / 2)
        f["ss_btn_start%s.png" % suffix] = L
        f["ss_btn_inventory%s.png" % suffix] = icon_button(100, 100, "gold", "bag", pressed=pressed, r=28)
        f["ss_btn_store%s.png" % suffix] = icon_button(100, 100, "berry", "shop", pressed=pressed, r=28)
        f["ss_btn_editname%s.png" % suffix] = icon_button(48, 46, "blue", "pencil", pressed=pressed, r=14)
    return {k: _img(v) for k, v in f.items()}


# ---------------------------------------------------------------------------------------------
# Inventory


def slot(s=72, face=CREAM, edge=CREAM_DARK):
    o = OUTLINE
    L = Layer(s, s)
    L.rrect(o, o, s - 2 * o, s - 2 * o, 16, darker(edge, 0.15))
    L.rrect(o, o + 4, s - 2 * o, s - 2 * o - 4, 16, face)
    return outlined(L, 2.5)


def sel_frame(s=82):
    L = Layer(s, s)
    L.rrect(2, 2, s - 4, s - 4, 20, GOLD)
    hole = Layer(s, s)
    hole.rrect(9, 9, s - 18, s - 18, 14, WHITE)
    L.punch(hole)
    for x, y in ((8, 8), (s - 8, 8), (8, s - 8), (s - 8, s - 8)):
        L.circle(x, y, 5, GOLD_LIGHT)
    return outlined(L, 2.5)


def equip_box(w=265, h=230):
    """The equipment corner: the archer standing on a grass patch, two equipment slots below."""
    o = OUTLINE
    L = Layer(w, h)
    L.rrect(o, o, w - 2 * o, h - 2 * o, 20, CREAM_DARK)
    L.rrect(o, o + 4, w - 2 * o, h - 2 * o - 4, 20, (0xdf, 0xf1, 0xfa))
    L.rrect(o, h * 0.5, w - 2 * o, h * 0.5 - o, 20, (0xcb, 0xe8, 0xa8))
    L.rect(o, h * 0.5, w - 2 * o, 20, (0xcb, 0xe8, 0xa8))
    L.ellipse(18, 140, 110, 30, GRASS_LIGHT)
    img = outlined(L)
    img.paste(scenery.archer_small(), 22, 16)
    return img


# The attribute rows start 10 points right of the page's centre and end inside the frame with
# the equipment box's margin on the other side; the bar leaves room for the "+" at its right end.
STAT_BAR_W = 265
STAT_FILL_W = 140


def stat_bar_bg(w=STAT_BAR_W, h=70):
    o = OUTLINE
    L = Layer(w, h)
    L.rrect(o, o, w - 2 * o, h - 2 * o, 18, CREAM_DARK)
    L.rrect(o, o, w - 2 * o, h - 2 * o - 4, 18, CREAM)
    L.circle(33, h - 32, 24, CREAM_DARK)
    # trough for the bar at (67, 6) from the lower left, STAT_FILL_W x 16
    L.rrect(64, h - 6 - 16 - 3, STAT_FILL_W + 6, 22, 11, INK)
    L.rrect(67, h - 6 - 16, STAT_FILL_W, 16, 8, (0x5a, 0x3a, 0x30))
    return outlined(L)


def stat_icon(kind, s=48):
    L = Layer(s, s)
    c = s / 2
    if kind == "str":  # draw power: a lightning bolt on a berry disc
        L.circle(c, c, s * 0.42, BERRY_DARK)
        L.circle(c, c - 1.5, s * 0.4, BERRY)
        L.poly([(c + 4, c - 17), (c - 10, c + 3), (c - 1, c + 3), (c - 5, c + 18), (c + 10, c - 4),
                (c + 1, c - 4)], GOLD)
        L.poly([(c + 4, c - 17), (c - 10, c + 3), (c - 1, c + 3), (c + 1, c - 4)], GOLD_LIGHT)
    elif kind == "accr":  # a target with an arrow in the bull
        L.circle(c, c, s * 0.42, BERRY)
        L.circle(c, c, s * 0.3, WHITE)
        L.circle(c, c, s * 0.18, BERRY)
        L.circle(c, c, s * 0.07, WHITE)
        L.line([(c, c), (c + 16, c - 16)], WOOD_DARK, 3)
        L.poly([(c + 20, c - 20), (c + 12, c - 18), (c + 18, c - 12)], GOLD)
    else:  # control: a feather
        L.poly([(c - 14, c + 18), (c + 16, c - 18), (c + 6, c + 4)], BLUE)
        L.poly([(c - 14, c + 18), (c + 16, c - 18), (c - 4, c - 8)], lighter(BLUE, 0.3))
        L.line([(c - 16, c + 20), (c + 14, c - 16)], WHITE, 2)
    return outlined(L, 2.5)


def small_icon(kind, s=30):
    L = Layer(s, s)
    c = s / 2
    if kind == "arrow":
        L.line([(5, s - 5), (s - 9, 9)], WOOD, 4)
        L.poly([(s - 3, 3), (s - 6, 14), (s - 14, 6)], GREY)
        L.poly([(4, s - 14), (10, s - 10), (14, s - 4), (4, s - 4)], BERRY)
        return outlined(L, 2.5)
    if kind == "use":
        L.paste(glyph("check", s - 8, WHITE), 0, 0)
        return L
    if kind == "up":
        return glyph("up", s - 8, GRASS_LIGHT)
    if kind == "down":
        return glyph("down", s - 8, BERRY)
    return L


def equip_placeholder(kind, s=60):
    """Faint outlines of what each equipment slot takes: a bow, or a quiver."""
    L = Layer(s, s)
    c = s / 2
    col = (0xc9, 0xbc, 0xa2)
    if kind == 1:
        L.arc(c + 12, c, s * 0.36, 120, 240, col, 6)
        L.line([(c - 5, c - s * 0.31), (c - 5, c + s * 0.31)], col, 2)
    else:
        L.rrect(c - 10, c - 12, 20, 34, 6, col)
        for dx in (-6, 0, 6):
            L.line([(c + dx, c - 12), (c + dx + 2, c - 24)], col, 3)
    return L


def info_box(w=560, h=120):
    o = OUTLINE
    L = Layer(w, h)
    L.rrect(o, o, w - 2 * o, h - 2 * o, 18, CREAM_DARK)
    L.rrect(o, o + 4, w - 2 * o, h - 2 * o - 4, 18, (0xff, 0xfa, 0xec))
    L.circle(44, h / 2, 32, CREAM_DARK)
    L.circle(44, h / 2 + 1, 29, CREAM)
    return outlined(L)


def frames_inventory():
    f = {}
    f["it_equip_box_bg.png"] = equip_box()
    f["it_icon_hpval.png"] = heart(32)
    f["it_icon_arrow.png"] = small_icon("arrow", 32)
    f["it_item_equip_slot.png"] = slot(76, CREAM, GOLD_DARK)
    f["it_item_equip_slot1.png"] = equip_placeholder(1)
    f["it_item_equip_slot2.png"] = equip_placeholder(2)
    f["it_statubar_bg.png"] = stat_bar_bg()
    for kind in ("str", "accr", "ctrl"):
        f["it_statuicon_%s.png" % kind] = stat_icon(kind)
    f["it_statubar_fg3.png"] = bar(STAT_FILL_W, 16, BERRY)
    f["it_statubar_fg2.png"] = bar(STAT_FILL_W, 16, GOLD)
    f["it_statubar_fg1.png"] = bar(STAT_FILL_W, 16, BLUE)
    f["it_btn_addsp.png"] = icon_button(46, 46, "green", "plus", circle=True)
    f["it_btn_addsp_on.png"] = icon_button(46, 46, "green", "plus", pressed=True, circle=True)
    f["it_item_box_bg1.png"] = slot(72)
    f["it_item_sel_frame.png"] = sel_frame()
    f["it_item_infobox.png"] = info_box()
    f["it_icon_sellprice.png"] = coin_fit(26, 28)
    f["it_icon_use.png"] = glyph("check", 20)
    f["it_icon_uparrow.png"] = glyph("up", 20)
    f["it_icon_downarrow.png"] = glyph("down", 20)
    # the level row: caption, level, this bar, then "Points" right-aligned at 225 — 200 fits between
    f["it_expbar_bg.png"] = bar(200, 26, BLUE, empty=True)
    L = Layer(200, 26)
    L.paste(bar(192, 18, GOLD), 4, 3)
    f["it_expbar_fg.png"] = L
    return {k: _img(v) for k, v in f.items()}


def coin_fit(w, h):
    c = coin(w)
    L = Layer(w, h)
    L.paste(c, 0, (h - c.h) / 2)
    return L


# ---------------------------------------------------------------------------------------------
# Store


def tab(w, h, on, disabled=False, side="mid"):
    o = OUTLINE
    L = Layer(w, h)
    face = GOLD if on else (CREAM if not disabled else (0xd6, 0xcf, 0xc2))
    edge = GOLD_DARK if on else (CREAM_DARK if not disabled else GREY_DARK)
    rl = 24 if side == "left" else 10
    rr = 24 if side == "right" else 10
    for layer_face, dy in ((edge, 0), (face, 5)):
        L.rrect(o, o, w - 2 * o, h - 2 * o - dy, min(rl, rr), layer_face)
        if side == "left":
            L.rrect(o, o, w / 2, h - 2 * o - dy, rl, layer_face)
        if side == "right":
            L.rrect(w / 2, o, w / 2 - o, h - 2 * o - dy, rr, layer_face)
    if on:
        L.rrect(o + 8, o + 5, w - 2 * o - 16, 8, 4, lighter(GOLD, 0.45))
    return outlined(L)


def tab_group(w=540, h=80):
    o = OUTLINE
    L = Layer(w, h)
    L.rrect(o, o, w - 2 * o, h - 2 * o, 30, WOOD_DARK)
    L.rrect(o, o + 4, w - 2 * o, h - 2 * o - 4, 30, (0x9c, 0x66, 0x3a))
    return outlined(L)


def item_row(w=490, h=126):
    o = OUTLINE
    L = Layer(w, h)
    L.rrect(o, o, w - 2 * o, h - 2 * o, 20, CREAM_DARK)
    L.rrect(o, o, w - 2 * o, h - 2 * o - 5, 20, (0xff, 0xfa, 0xec))
    L.circle(47, h / 2, 36, CREAM_DARK)
    L.circle(47, h / 2 + 1, 33, CREAM)
    return outlined(L)


def bag_icon(s=30):
    return glyph("bag", s - 8, GOLD)


def frames_store():
    f = {}
    f["st_tabgroup_bg.png"] = tab_group()
    for side in ("left", "mid", "right"):
        # the store shows the plain tab for the open page and "_on" for the others
        f["st_tab_%s.png" % side] = tab(164, 62, True, side=side)
        f["st_tab_%s_on.png" % side] = tab(164, 62, False, side=side)
    f["st_tab_right_dis.png"] = tab(164, 62, False, True, side="right")
    f["st_item_box_bg.png"] = item_row()
    f["st_btn_buy.png"] = button_layer(150, 64, "green", r=22)[0]
    f["st_btn_buy_on.png"] = button_layer(150, 64, "green", True, r=22)[0]
    f["st_icon_bag.png"] = bag_icon()
    return {k: _img(v) for k, v in f.items()}


# ---------------------------------------------------------------------------------------------
# Leaderboard


def lb_row(w=490, h=50):
    o = OUTLINE
    L = Layer(w, h)
    L.rrect(o, o, w - 2 * o, h - 2 * o, 14, CREAM_DARK)
    L.rrect(o, o, w - 2 * o, h - 2 * o - 4, 14, (0xff, 0xfa, 0xec))
    L.rrect(o + 10, o + 6, 90, h - 2 * o - 16, 10, CREAM)
    return outlined(L, 2.5)


def lv_badge(w=38, h=22):
    L = Layer(w, h)
    L.rrect(2, 2, w - 4, h - 4, 8, GRASS)
    L.text(w / 2, h / 2 - 1, "Lv", 14, WHITE, stroke=1.2, stroke_fill=INK)
    return outlined(L, 2)


def frames_leaderboard():
    f = {}
    f["lb_tabbar_bg.png"] = tab_group(270, 66)
    f["lb_tabbtn_left.png"] = tab(124, 54, False, side="left")
    f["lb_tabbtn_left_on.png"] = tab(124, 54, True, side="left")
    f["lb_tabbtn_right.png"] = tab(124, 54, False, side="right")
    f["lb_tabbtn_right_on.png"] = tab(124, 54, True, side="right")
    f["lb_boxbg_01.png"] = lb_row()
    f["lb_playerinfo_lv.png"] = lv_badge()
    for d, g in (("prev", "chev_left"), ("next", "chev_right")):
        f["lb_btn_%s.png" % d] = icon_button(72, 60, "gold", g, r=20)
        f["lb_btn_%s_on.png" % d] = icon_button(72, 60, "gold", g, pressed=True, r=20)
    return {k: _img(v) for k, v in f.items()}
