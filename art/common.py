"""Frames shared by every menu page: dialog frame, ribbon, the common buttons and controls."""

import math

from style import (BERRY, BERRY_DARK, BLUE, CREAM, CREAM_DARK, GOLD, GOLD_DARK, GRASS,
                   GRASS_DARK, GRASS_LIGHT, GREY, INK, OUTLINE, WHITE, WOOD, WOOD_DARK, Layer,
                   darker, lighter, mix, outlined, word_art)
from ui import bar, button_layer, card, coin, glyph, icon_button, panel, paste_center


def ribbon(w=440, h=110):
    """The title ribbon: a berry band with folded tails; the title sits 18 points above centre."""
    L = Layer(w, h)
    band_y, band_h = 12, 64
    # tails
    for side in (-1, 1):
        x0 = 6 if side < 0 else w - 86
        pts = [(x0, band_y + 26), (x0 + 80, band_y + 26), (x0 + 80, band_y + 84), (x0, band_y + 84)]
        notch = (x0 + 22, band_y + 55) if side < 0 else (x0 + 58, band_y + 55)
        L.poly([pts[0], pts[1], pts[2], pts[3], notch] if side < 0 else [pts[0], pts[1], notch, pts[2], pts[3]],
               BERRY_DARK)
    # fold shadows
    L.poly([(62, band_y + 64), (86, band_y + 64), (86, band_y + 80)], darker(BERRY_DARK, 0.3))
    L.poly([(w - 62, band_y + 64), (w - 86, band_y + 64), (w - 86, band_y + 80)], darker(BERRY_DARK, 0.3))
    # band
    L.rrect(52, band_y, w - 104, band_h, 10, BERRY)
    L.rrect(52, band_y + band_h - 12, w - 104, 12, 6, BERRY_DARK)
    L.rrect(60, band_y + 6, w - 120, 10, 5, lighter(BERRY, 0.35))
    # stitched edges
    for x in range(66, w - 66, 14):
        L.rect(x, band_y + 3, 7, 2, lighter(BERRY, 0.5))
        L.rect(x, band_y + band_h - 17, 7, 2, lighter(BERRY, 0.5))
    return outlined(L, shadow=3)


def dim_round(s, kind, g, pressed=False, disabled=False, slash=False):
    return icon_button(s, s, kind, g, pressed=pressed, disabled=disabled, circle=True, slash=slash)


def spinner(s=64):
    L = Layer(s, s)
    for i in range(10):
        a = math.radians(i * 36 - 90)
        r = s * (0.06 + 0.05 * i / 9)
        c = mix(CREAM, GOLD, i / 9)
        L.circle(s / 2 + s * 0.34 * math.cos(a), s / 2 + s * 0.34 * math.sin(a), r, c)
    return outlined(L, 2)


def toast_box(w=210, h=40):
    L = Layer(w, h)
    L.rrect(0, 0, w, h, 18, INK + (215,))
    L.rrect(3, 3, w - 6, h - 6, 16, (0x5a, 0x44, 0x34, 225))
    # laid over the box, not drawn into it: drawing would replace the box's pixels
    shine = Layer(w, h)
    shine.rrect(8, 5, w - 16, 6, 3, (255, 255, 255, 40))
    L.paste(shine)
    return L


def input_box(w=40, h=50):
    o = OUTLINE
    L = Layer(w, h)
    L.rrect(o, o, w - 2 * o, h - 2 * o, 12, CREAM_DARK)
    L.rrect(o, o + 4, w - 2 * o, h - 2 * o - 4, 11, WHITE)
    return outlined(L)


def combo_bg(w=100, h=38):
    """The closed combo box: a wooden pill (the arrow button sits on its right end)."""
    o = OUTLINE
    L = Layer(w, h)
    L.rrect(o, o, w - 2 * o, h - 2 * o, 14, WOOD_DARK)
    L.rrect(o, o, w - 2 * o, h - 2 * o - 3, 14, WOOD)
    L.rrect(o + 6, o + 4, w - 2 * o - 12, 5, 3, lighter(WOOD, 0.3))
    return outlined(L)


def list_bg(w, h, face, r=10):
    o = OUTLINE
    L = Layer(w, h)
    L.rrect(o, o, w - 2 * o, h - 2 * o, r, darker(face, 0.25))
    L.rrect(o, o, w - 2 * o, h - 2 * o - 3, r, face)
    return outlined(L, 2)


def vscroll(w, h, fill):
    L = Layer(w, h)
    L.rrect(0, 0, w, h, w / 2, INK)
    L.rrect(1.5, 1.5, w - 3, h - 3, w / 2 - 1.5, fill)
    return L


def coinbox_bg(w=220, h=56):
    o = OUTLINE
    L = Layer(w, h)
    L.rrect(o, o, w - 2 * o, h - 2 * o, h / 2, INK + (200,))
    L.rrect(o + 3, o + 3, w - 2 * o - 6, h - 2 * o - 6, h / 2 - 3, (0x5a, 0x44, 0x34, 230))
    L.rrect(o + 14, o + 6, w - 2 * o - 28, 6, 3, (255, 255, 255, 45))
    return outlined(L)


def radio(label, on, w=170, h=64):
    L, (fx, fy, fw, fh) = button_layer(w, h, "gold" if on else "cream", pressed=False)
    # the radio dot
    D = Layer(w, h)
    cx, cy = fx + 26, fy + fh / 2
    D.circle(cx, cy, 12, WHITE)
    if on:
        D.circle(cx, cy, 7, GRASS_DARK)
    L.paste(outlined(D, 2.5))
    t = word_art(label, 26, WHITE if on else CREAM, edge=INK if on else WOOD_DARK, shadow=False)
    paste_center(L, t, fx + 26 + (fw - 26) / 2 + 6, fy + fh / 2)
    return L


def aimspeed_icon(s=64):
    L = Layer(s, s)
    cx, cy = s * 0.58, s / 2
    L.circle(cx, cy, s * 0.3, CREAM)
    L.circle(cx, cy, s * 0.22, BERRY)
    L.circle(cx, cy, s * 0.14, CREAM)
    L.circle(cx, cy, s * 0.07, BERRY)
    for k, dy in enumerate((-0.16, 0, 0.16)):
        L.line([(s * 0.06, cy + s * dy), (s * 0.22 - k % 2 * 4, cy + s * dy)], GOLD, s * 0.07)
    return outlined(L)


def slider_handle(s=48, pressed=False):
    L, (fx, fy, fw, fh) = button_layer(s, s, "gold", pressed=pressed, circle=True)
    G = Layer(s, s)
    for dx in (-7, 0, 7):
        G.line([(s / 2 + dx, fy + fh * 0.3), (s / 2 + dx, fy + fh * 0.7)], GOLD_DARK, 3)
    L.paste(G)
    return L


def prop_bar(w=280, h=28, filled=False):
    """The settings slider bar. The fill is the same size as the trough, inset by its rim."""
    if not filled:
        return bar(w, h, WOOD, empty=True)
    L = Layer(w, h)
    inner = bar(w - 12, h - 12, GRASS_LIGHT)
    L.paste(inner, 6, 6)
    return L


def frames():
    f = {}
    f["cm_dlgbg01.png"] = panel(300, 300, "wood", r=24)
    f["cm_ribbon_bg.png"] = ribbon()
    f["cm_ctl_box_bg01.png"] = panel(120, 100, "cream", r=20)
    for suffix, pressed in (("", False), ("_on", True)):
        f["cm_btn_close%s.png" % suffix] = dim_round(72, "berry", "close", pressed)
        f["cm_btn_back%s.png" % suffix] = dim_round(72, "wood", "back", pressed)
        f["cm_btn_ok%s.png" % suffix] = icon_button(130, 72, "green", "check", pressed=pressed)
        f["cm_btn_blank1%s.png" % suffix] = button_layer(116, 40, "green", pressed, r=14)[0]
        f["cm_btn_blank2%s.png" % suffix] = button_layer(116, 40, "gold", pressed, r=14)[0]
        f["cm_coinbox_btn_plus%s.png" % suffix] = dim_round(44, "green", "plus", pressed)
        f["cm_slider_handle%s.png" % suffix] = slider_handle(48, pressed)
    for d, g in (("prev", "chev_left"), ("next", "chev_right")):
        f["cm_pager_btn_%s.png" % d] = icon_button(84, 72, "gold", g)
        f["cm_pager_btn_%s_on.png" % d] = icon_button(84, 72, "gold", g, pressed=True)
        f["cm_pager_btn_%s_dis.png" % d] = icon_button(84, 72, "gold", g, disabled=True)
    f["cm_pager_tab_nm.png"] = dot(26, CREAM_DARK)
    f["cm_pager_tab_on.png"] = dot(26, GOLD)
    # settings toggles: the plain name is the switched-on look (the toggle's selected picture
    # while the setting is on), "_on" the switched-off one
    for name, g in (("sound", "speaker"), ("music", "note"), ("vibrate", "vibrate"),
                    ("motion", "shake")):
        f["cm_btn_%s.png" % name] = dim_round(100, "green", g)
        f["cm_btn_%s_on.png" % name] = dim_round(100, "grey", g, slash=True)
    for name, label in (("english", "English"), ("chinese", "中文")):
        f["cm_rad_%s.png" % name] = radio(label, False)
        f["cm_rad_%s_on.png" % name] = radio(label, True)
    f["cm_icon_aimspeed.png"] = aimspeed_icon()
    f["cm_propbar01_bg.png"] = prop_bar()
    f["cm_propbar01_fg.png"] = prop_bar(filled=True)
    f["cm_coinicon36x37.png"] = coin_sized(36, 37)
    f["cm_coinicon62x68.png"] = coin_sized(62, 68)
    f["cm_toast_box_bg01.png"] = toast_box()
    f["cm_idv_icon.png"] = spinner()
    f["cm_input_boxbg01.png"] = input_box()
    f["cm_combobox_bg1.png"] = combo_bg()
    f["cm_combobox_boxbg1.png"] = list_bg(60, 60, (0x5a, 0x44, 0x34), r=14)
    f["cm_combobox_libg1.png"] = list_bg(40, 40, WOOD, r=10)
    f["cm_combobox_li1_on.png"] = list_bg(40, 40, GRASS, r=10)
    f["cm_combobox_btn_down.png"] = icon_button(44, 40, "gold", "tri_down", r=14)
    f["cm_combobox_btn_up.png"] = icon_button(44, 40, "gold", "tri_up", pressed=True, r=14)
    f["cm_coinbox_bg.png"] = coinbox_bg()
    f["cm_vscroll_bg.png"] = vscroll(10, 60, (0x6a, 0x52, 0x40))
    f["cm_vscroll_fg.png"] = vscroll(10, 60, GOLD)
    return {k: v.final() if hasattr(v, "final") else v for k, v in f.items()}


def dot(s, c):
    L = Layer(s, s)
    L.circle(s / 2, s / 2, s / 2 - 3, darker(c, 0.2))
    L.circle(s / 2, s / 2 - 1, s / 2 - 4, c)
    L.circle(s / 2 - 3, s / 2 - 4, 3, lighter(c, 0.6))
    return outlined(L, 2.5)


def coin_sized(w, h):
    c = coin(w)
    L = Layer(w, h)
    L.paste(c, 0, (h - c.h) / 2)
    return L


# Frames of the menus' shared sheet that every overlay sheet carries as well (each page loads
# only its own sheet on top of whatever the scene below loaded).
DIALOG_SET = ["cm_dlgbg01.png", "cm_ribbon_bg.png", "cm_btn_close.png", "cm_btn_close_on.png",
              "cm_btn_ok.png", "cm_btn_ok_on.png", "cm_btn_blank1.png", "cm_btn_blank1_on.png",
              "cm_btn_blank2.png", "cm_btn_blank2_on.png", "cm_toast_box_bg01.png", "cm_idv_icon.png"]
MONEY_SET = ["cm_coinbox_bg.png", "cm_coinicon62x68.png", "cm_coinbox_btn_plus.png",
             "cm_coinbox_btn_plus_on.png", "cm_coinicon36x37.png"]
SCROLL_SET = ["cm_vscroll_bg.png", "cm_vscroll_fg.png"]
COMBO_SET = ["cm_combobox_bg1.png", "cm_combobox_boxbg1.png", "cm_combobox_libg1.png",
             "cm_combobox_li1_on.png", "cm_combobox_btn_down.png", "cm_combobox_btn_up.png"]
SETTINGS_SET = ["cm_ctl_box_bg01.png", "cm_btn_sound.png", "cm_btn_sound_on.png",
                "cm_btn_music.png", "cm_btn_music_on.png", "cm_btn_vibrate.png",
                "cm_btn_vibrate_on.png", "cm_btn_motion.png", "cm_btn_motion_on.png",
                "cm_rad_english.png", "cm_rad_english_on.png",
                "cm_rad_chinese.png", "cm_rad_chinese_on.png", "cm_icon_aimspeed.png",
                "cm_propbar01_bg.png", "cm_propbar01_fg.png", "cm_slider_handle.png",
                "cm_slider_handle_on.png"]
