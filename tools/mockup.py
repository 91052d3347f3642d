"""Screens composed from the committed sheets at the places the game puts them, to judge sizes
and colours together. Writes OUT_DIR/mock_*.png (not kept). Run with /usr/bin/python3.
"""

import math
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atlas  # noqa: E402  the sheets as the game reads them, trimmed frames restored

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
ASSETS = os.path.join(ROOT, "assets")
W, H = 640, 1136


def load_sheet(name):
    return atlas.read_sheet(os.path.join(ASSETS, name + ".plist"))


class Screen:
    """A design-space canvas: positions y-up from the bottom-left, anchors as the engine's."""

    def __init__(self, bg=(0, 0, 0, 255)):
        self.img = Image.new("RGBA", (W, H), bg)

    def put(self, pic, pos, anchor=(0.5, 0.5), scale=1.0, rotation=0.0, opacity=255):
        if scale != 1.0:
            pic = pic.resize((max(1, int(pic.size[0] * scale)), max(1, int(pic.size[1] * scale))), Image.LANCZOS)
        w, h = pic.size
        ax, ay = anchor[0] * w, (1 - anchor[1]) * h
        if rotation:
            big = Image.new("RGBA", (w * 3, h * 3))
            big.alpha_composite(pic, (w, h))
            pic = big.rotate(-rotation, center=(w + ax, h + ay), resample=Image.BICUBIC)
            ax, ay = w + ax, h + ay
        if opacity < 255:
            pic = pic.copy()
            pic.putalpha(pic.getchannel("A").point(lambda v: v * opacity // 255))
        x, y = int(round(pos[0] - ax)), int(round(H - pos[1] - ay))
        layer = Image.new("RGBA", self.img.size)
        layer.paste(pic, (x, y))
        self.img.alpha_composite(layer)


def on(pic, child, pos, anchor=(0.5, 0.5)):
    """A child placed inside a picture (node coordinates from the picture's lower left)."""
    out = pic.copy()
    w, h = child.size
    out.alpha_composite(child, (int(pos[0] - anchor[0] * w), int(pic.size[1] - pos[1] - (1 - anchor[1]) * h)))
    return out


def digits(atlas, cell_w, text):
    img = Image.open(os.path.join(ASSETS, atlas)).convert("RGBA")
    ch = img.size[1]
    out = Image.new("RGBA", (cell_w * len(text), ch))
    for i, c in enumerate(text):
        k = ord(c) - ord("0")
        out.alpha_composite(img.crop((k * cell_w, 0, (k + 1) * cell_w, ch)), (i * cell_w, 0))
    return out


def main_menu(lang="en"):
    f = {**load_sheet("tpMainScene"), **load_sheet("tpCommon"), **load_sheet("tpLanEn" if lang != "cn" else "tpLanCn")}
    sfx = "_cn" if lang == "cn" else ""
    s = Screen()
    s.put(f["ms_bg_01.png"], (W / 2, 0), (0.5, 0), scale=2.0)
    peek = (320 + 160 * math.cos(math.radians(105)), 450 + 160 * math.sin(math.radians(105)))
    s.put(f["ms_sheep_1.png"], peek, (0.5, 0.2), rotation=90 - 105)
    s.put(f["ms_animals_group.png"], (W / 2, 480))
    s.put(f["ms_fg_parts_1.png"], (0, 0), (0, 0))
    s.put(f["ms_title_meadow%s.png" % sfx], (W / 2 + 50, 755), (1, 0))
    s.put(f["ms_title_archer%s.png" % sfx], (W / 2 - 50, 640), (0, 0))
    story = on(f["ms_play_btn.png"], f["ms_txt_story%s.png" % sfx],
               (f["ms_play_btn.png"].size[0] / 2, f["ms_play_btn.png"].size[1] / 2))
    free = on(f["ms_freeshoot_btn.png"], f["ms_txt_freeshoot%s.png" % sfx],
              (f["ms_freeshoot_btn.png"].size[0] / 2, f["ms_freeshoot_btn.png"].size[1] / 2))
    s.put(story, (W / 2, 360))
    s.put(free, (W / 2, 230))
    for x, n in ((80, "setting"), (210, "leaderboard"), (W - 210, "bag"), (W - 80, "shop")):
        s.put(f["ms_btn_%s.png" % n], (x, 100))
    return s.img


def battle():
    f = {**load_sheet("tpPlayScene"), **load_sheet("tpPropsEffects"), **load_sheet("tpLanEn")}
    s = Screen()
    sky = os.path.join(ASSETS, "scene_imgs")
    skies = sorted(n for n in os.listdir(sky) if "sky" in n) if os.path.isdir(sky) else []
    grounds = sorted(n for n in os.listdir(sky) if "bg" in n or "ground" in n) if os.path.isdir(sky) else []
    if skies:
        s.put(Image.open(os.path.join(sky, skies[0])).convert("RGBA"), (W / 2, 1136), (0.5, 1))
    if grounds:
        s.put(Image.open(os.path.join(sky, grounds[0])).convert("RGBA"), (W / 2, 0), (0.5, 0))
    s.put(Image.open(os.path.join(ASSETS, "sbg_cloud_1_0.png")).convert("RGBA"), (200, 1000))
    # bow: node at its loaded pose, body rotated 25, arrow at (130, -70) rotated -10
    bow_origin = (W / 2 - 50, 5)
    body = f["ps_keepbow_left.png"]
    bow = Image.new("RGBA", (600, 600))
    s2 = Screen((0, 0, 0, 0))
    s2.put(body, (bow_origin[0], bow_origin[1] - 30), (0, 0), rotation=25)
    s.img.alpha_composite(s2.img)
    s.put(f["ps_keepbow_arrow.png"], (bow_origin[0] + 130, bow_origin[1] - 70 + 60), (0.5, 0), rotation=-10)
    s.put(f["ps_wheel_plant.png"], (450, 300))
    s.put(f["ps_wheel_ball.png"], (480, 320))
    for k, (dx, dy) in enumerate(((0, -30), (-30, 0), (0, 30), (30, 0))):
        s.put(f["ps_aim_mark_0.png"], (320 + dx, 700 + dy), rotation=90 * k, scale=0.7)
    s.put(f["ps_arrow_icon30.png"], (15, 80), (0, 0))
    s.put(digits("numFnt18x24.png", 20, "25"), (15 + 37, 80), (0, 0))
    s.put(f["ps_enemy_icon30.png"], (15, 120), (0, 0))
    s.put(digits("numFnt18x24.png", 20, "8<12"), (15 + 37, 120), (0, 0))
    hp = on(f["ps_hpbar_bg.png"], f["ps_hpbar_fg.png"], (26, 5), (0, 0))
    hp = on(hp, f["ps_hpbar_icon.png"], (-6 + 23, hp.size[1] / 2))
    s.put(hp, (40, 32), (0, 0))
    exp = on(f["ps_expbar_bg.png"], f["ps_expbar_fg.png"].crop((0, 0, 300, 16)), (0, 0), (0, 0))
    s.put(exp, (96, 8), (0, 0))
    s.put(f["ps_txt_level.png"], (8, 4), (0, 0))
    s.put(digits("numFnt18x24.png", 20, "12"), (75, 16), scale=0.8)
    s.put(f["ps_btn_pause.png"], (W - 50, 50))
    s.put(f["ps_propsbar_box.png"], (W + 120, 700), (1, 1))
    s.put(f["pe_trap1_n_0.png"], (200, 420))
    s.put(f["pe_trap_slowdown1_0.png"], (420, 520))
    s.put(f["pe_explode1_2.png"], (250, 640), scale=0.8)
    s.put(f["ps_ua_cr_1.png"], (380, 760))
    s.put(digits("numFnt40x48.png", 40, ";48"), (400, 820))
    s.put(digits("numFnt30x36.png", 30, ";24"), (150, 760))
    return s.img


def dialog(title, w, h, extra=None, lang="tpLanEn"):
    f = {**load_sheet("tpCommon"), **load_sheet("tpPlayScene"), **load_sheet(lang)}
    s = Screen((40, 60, 40, 255))
    panel = nine(f["cm_dlgbg01.png"], w, h, 120)
    cx, cy = W / 2, H / 2
    s.put(panel, (cx, cy))
    rb = on(f["cm_ribbon_bg.png"], f[title], (f["cm_ribbon_bg.png"].size[0] / 2, f["cm_ribbon_bg.png"].size[1] / 2 + 18))
    s.put(rb, (cx, cy + h / 2 - 6))
    s.put(f["cm_btn_close.png"], (cx + w / 2 - 50, cy + h / 2 - 5))
    if extra:
        extra(s, f, cx, cy)
    return s.img


def nine(pic, w, h, cap):
    """Nine-slice with equal caps."""
    pw, ph = pic.size
    out = Image.new("RGBA", (w, h))
    xs = [(0, cap, 0, cap), (cap, pw - cap, cap, w - cap), (pw - cap, pw, w - cap, w)]
    ys = [(0, cap, 0, cap), (cap, ph - cap, cap, h - cap), (ph - cap, ph, h - cap, h)]
    for sx0, sx1, dx0, dx1 in xs:
        for sy0, sy1, dy0, dy1 in ys:
            part = pic.crop((sx0, sy0, sx1, sy1)).resize((dx1 - dx0, dy1 - dy0), Image.LANCZOS)
            out.alpha_composite(part, (dx0, dy0))
    return out


def pause_extra(s, f, cx, cy):
    s.put(f["ps_btn_start.png"], (cx, cy + 140))
    s.put(f["ps_btn_restart.png"], (cx + 170, cy + 120))
    s.put(f["ps_btn_menu.png"], (cx - 170, cy + 120))
    s.put(nine(f["cm_ctl_box_bg01.png"], 480, 240, 40), (cx, cy - 120))
    for x, n in ((-130, "sound_on"), (0, "music"), (130, "vibrate_on")):
        s.put(f["cm_btn_%s.png" % n], (cx + x, cy - 120 + 120 - 74))


def selector():
    f = {**load_sheet("tpCommon"), **load_sheet("tpSelectScene"), **load_sheet("tpLanEn")}
    s = Screen()
    s.put(Image.open(os.path.join(ASSETS, "rc_bg_sky01_half.png")).convert("RGBA"), (0, 0), (0, 0), scale=2.0)
    cx, cy = W / 2, H / 2
    s.put(nine(f["cm_dlgbg01.png"], 610, 648, 120), (cx, cy))
    rb = on(f["cm_ribbon_bg.png"], f["txt_ss_levelselect.png"],
            (f["cm_ribbon_bg.png"].size[0] / 2, f["cm_ribbon_bg.png"].size[1] / 2 + 18))
    s.put(rb, (cx, cy + 648 / 2 - 6))
    s.put(f["cm_btn_back.png"], (cx - 610 / 2 + 50, cy + 648 / 2 - 5))
    for i in range(20):
        c, r = i % 5, i // 5
        state = "active" if i == 3 else ("normal" if i < 6 else "dis")
        box = f["ss_stage_box_%s.png" % state]
        bw, bh = box.size
        if i < 6:
            box = on(box, digits("numFnt30x38.png", 30, str(i + 1)), (bw / 2, bh / 2 + 10))
            box = on(box, f["ss_stage_star%d.png" % (3 - i % 4 if i < 3 else 0)], (bw / 2, bh / 2 - 22))
        else:
            box = on(box, f["ss_stage_locker.png"], (bw - 10, 10))
        pos = (cx - 275 + 65 + 105 * c, cy - 220 + 405 - 110 * r)
        s.put(box, pos)
        if i == 3:
            for k in range(4):
                a = math.radians(180 + 90 * k)
                d = 50 if k % 2 == 0 else 54
                s.put(f["ss_stage_active_mark.png"], (pos[0] + d * math.cos(a), pos[1] + d * math.sin(a)),
                      rotation=-90 * k)
    s.put(f["cm_pager_btn_prev_dis.png"], (cx - 230, cy - 648 / 2 + 70))
    s.put(f["cm_pager_btn_next.png"], (cx + 230, cy - 648 / 2 + 70))
    st = f["ss_btn_start.png"]
    s.put(on(st, f["txt_ss_start.png"], (st.size[0] / 2 + 30, st.size[1] / 2)), (cx, cy - 648 / 2 + 70))
    s.put(f["cm_pager_tab_on.png"], (cx - 30, cy - 648 / 2 - 24))
    s.put(f["cm_pager_tab_nm.png"], (cx + 30, cy - 648 / 2 - 24))
    panel = on(f["ss_statu_panel.png"], f["ss_statu_expbar_fg.png"].crop((0, 0, 120, 14)), (85, 24), (0, 0.5))
    panel = on(panel, f["ss_statu_levelstr.png"], (200, 50), (0, 0))
    s.put(panel, (12, 12), (0, 0))
    s.put(on(f["ss_face_box.png"], f["ss_face_img_1.png"], (40, 42)), (12 + 43, 12 + 45))
    s.put(f["ss_btn_inventory.png"], (W - 170, 12), (0.5, 0))
    s.put(f["ss_btn_store.png"], (W - 60, 12), (0.5, 0))
    return s.img


def inventory():
    f = {**load_sheet("tpCommon"), **load_sheet("tpInventoryScene"), **load_sheet("tpLanEn")}
    s = Screen((60, 80, 60, 255))
    cx, cy = W / 2, H / 2
    s.put(nine(f["cm_dlgbg01.png"], 610, 730, 120), (cx, cy))
    rb = on(f["cm_ribbon_bg.png"], f["txt_it_inventory.png"],
            (f["cm_ribbon_bg.png"].size[0] / 2, f["cm_ribbon_bg.png"].size[1] / 2 + 18))
    s.put(rb, (cx, cy + 730 / 2 - 6))
    s.put(f["cm_btn_close.png"], (cx + 610 / 2 - 50, cy + 730 / 2 - 5))
    lv = f["txt_it_level.png"]
    s.put(lv, (cx - 275, cy + 270), (0, 0))
    s.put(digits("numFnt18x24.png", 20, "7"), (cx - 275 + lv.size[0] + 8, cy + 270), (0, 0))
    ebg = on(f["it_expbar_bg.png"], f["it_expbar_fg.png"].crop((0, 0, 150, 26)), (0, 0), (0, 0))
    s.put(ebg, (cx - 275 + lv.size[0] + 20 + 20, cy + 270), (0, 0))
    sp = f["txt_it_statupts.png"]
    s.put(sp, (cx + 225, cy + 270), (1, 0))
    s.put(digits("numFnt18x24.png", 20, "3"), (cx + 225 + 5, cy + 270), (0, 0))
    eb = f["it_equip_box_bg.png"]
    eb = on(eb, f["it_icon_hpval.png"], (140, 168))
    eb = on(eb, f["it_icon_arrow.png"], (140, 130))
    eb = on(eb, f["it_item_equip_slot.png"], (eb.size[0] - 146, 58))
    eb = on(eb, f["it_item_equip_slot.png"], (eb.size[0] - 56, 58))
    eb = on(eb, f["it_item_equip_slot1.png"], (eb.size[0] - 146, 58))
    eb = on(eb, f["it_item_equip_slot2.png"], (eb.size[0] - 56, 58))
    s.put(eb, (cx - 275, cy + 255), (0, 1))
    for i, (ic, fg, cap) in enumerate((("str", 3, "str"), ("accr", 2, "accr"), ("ctrl", 1, "ctrl"))):
        bg = f["it_statubar_bg.png"]
        bg = on(bg, f["it_statuicon_%s.png" % ic], (33, 32))
        bg = on(bg, f["it_statubar_fg%d.png" % fg].crop((0, 0, 60 + 30 * i, 16)), (67, 6), (0, 0))
        bg = on(bg, f["txt_it_%s_opt.png" % cap], (70, 34), (0, 0))
        s.put(bg, (cx + 10, cy + 255 - 76 * i), (0, 1))
        s.put(f["it_btn_addsp.png"], (cx + 10 + 240, cy + 255 - 76 * i - 40))
    for r in range(3):
        for c in range(7):
            s.put(f["it_item_box_bg1.png"], (cx - 234 + 78 * c, cy - 17 - 78 * r))
    s.put(f["it_item_sel_frame.png"], (cx - 234 + 78, cy - 17))
    ib = f["it_item_infobox.png"]
    bw, bh = ib.size
    for k, (btn, icon, cap) in enumerate((("cm_btn_blank1", "it_icon_use", "txt_it_btn_use"),
                                          ("cm_btn_blank2", "it_icon_sellprice", "txt_it_btn_sell"))):
        b = f[btn + ".png"]
        b = on(b, f[icon + ".png"], (22, b.size[1] / 2 + 2))
        b = on(b, f[cap + ".png"], (b.size[0] / 2 + 12, b.size[1] / 2 + 2))
        ib = on(ib, b, (bw - 64, bh - 33 - 43 * k))
    s.put(ib, (cx, cy - 282))
    s.put(f["cm_coinbox_bg.png"], (160, 36))
    return s.img


def result_extra(s, f, cx, cy):
    sy = cy + 200
    for x, y, rot in ((-150, -30, -30), (0, 0, 0), (150, -30, 30)):
        s.put(on(f["go_star_bottom.png"], f["go_star_top.png"], (65, 65)), (cx + x, sy + y), rotation=rot)
    y = cy + 60
    for cap, num in (("txt_go_score.png", "1280"), ("txt_go_bestscore.png", "1450"),
                     ("txt_go_hitratio.png", "82?"), ("txt_go_headshot.png", "7")):
        c = f[cap]
        d = digits("numFnt30x36.png", 30, num)
        w = c.size[0] + 10 + d.size[0]
        s.put(c, (cx - w / 2, y), (0, 0))
        s.put(d, (cx - w / 2 + c.size[0] + 10, y), (0, 0))
        y -= 60
    sb = f["go_btn_submit.png"]
    s.put(on(sb, f["txt_go_submit.png"], (sb.size[0] / 2, sb.size[1] / 2 + 2)), (cx, cy - 170))
    for x, n in ((-180, "menu"), (0, "replay"), (180, "next")):
        s.put(f["go_btn_%s.png" % n], (cx + x, cy - 315))


def main(out_dir):
    dialog("txt_go_levelcleared.png", 610, 630, result_extra).save(os.path.join(out_dir, "mock_result.png"))
    selector().save(os.path.join(out_dir, "mock_selector.png"))
    inventory().save(os.path.join(out_dir, "mock_inventory.png"))
    os.makedirs(out_dir, exist_ok=True)
    main_menu().save(os.path.join(out_dir, "mock_main.png"))
    main_menu("cn").save(os.path.join(out_dir, "mock_main_cn.png"))
    battle().save(os.path.join(out_dir, "mock_battle.png"))
    dialog("txt_ps_paused.png", 610, 580, pause_extra).save(os.path.join(out_dir, "mock_pause.png"))
    dialog("txt_go_levelcleared.png", 610, 630, result_extra, "tpLanCn").save(os.path.join(out_dir, "mock_result_cn.png"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/tmp")
