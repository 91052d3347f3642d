"""Every text of the game: the string tables and the captions drawn as pictures, per language."""

from style import (BERRY, CREAM, CREAM_DARK, GOLD, GOLD_LIGHT, GRASS_DARK, INK, WHITE, WOOD_DARK,
                   Layer, word_art)

# Resource strings read by key. The printf conversions are part of the contract with the code:
# stat formats take one integer, the sell question one integer (the price), the leaderboard pager
# four (page, page count, first rank, last rank).
RC = [
    ("rs_stat_str", "Strength +%d", "力量 +%d"),
    # The arrows equipment brings replace the 50 every archer carries (the larger count holds),
    # so the text names the count rather than adding it.
    ("rs_stat_arrow", "Carries %d arrows", "可携带 %d 支箭"),
    ("rs_stat_accr", "Accuracy +%d", "精准 +%d"),
    ("rs_stat_ctrl", "Control +%d", "控制 +%d"),
    ("rs_stat_psn", "Poison arrows", "毒箭"),
    ("rs_stat_frz", "Frost arrows", "冰冻箭"),
    ("rs_txt_gotitem", "You got", "获得"),
    ("rs_statval_max", "This attribute is already at its best!", "该属性已达到上限！"),
    ("rs_txt_confirm_resetsp", "Reset all status points and spend them again?", "确定要重置所有属性点吗？"),
    ("rs_txt_confirm_sell", "Sell this item for %d coins?", "以 %d 金币卖出这件物品吗？"),
    ("rs_txt_inventory_full", "Your bag is full!", "背包已满！"),
    ("rs_txt_no_money", "Not enough coins!", "金币不足！"),
    ("rs_txt_input_alert", "Enter your name", "请输入你的名字"),
    ("rs_txt_quit_confirm", "Leave the meadow for now?", "确定要退出游戏吗？"),
    ("rs_txt_lb_exp", "Experience", "经验榜"),
    ("rs_txt_lb_freemode", "Free Shoot", "自由射击榜"),
    ("rs_txt_lb_pageinfo", "Page %d/%d  (rank %d-%d)", "第 %d/%d 页（第 %d-%d 名）"),
    ("rs_txt_neterror", "Cannot reach the leaderboard. Please try again later.", "网络连接失败，请稍后再试。"),
    ("rs_txt_waitting", "Please wait...", "请稍候……"),
    ("rs_txt_lb_empty", "No scores yet", "暂无成绩"),
    ("rs_txt_battle_unavailable", "This battle is not available", "这场战斗暂时无法开始"),
    ("rs_txt_headshot", "Head shot!", "爆头！"),
    ("rs_txt_live_score", "Score %d", "得分 %d"),
    ("rs_txt_wave_progress", "Raiders %d/%d", "击退 %d/%d"),
    ("rs_txt_stage_card", "Stage %d", "第 %d 关"),
    ("rs_txt_freeshoot_card", "Free Shoot", "自由射击"),
    ("rs_txt_name_rule", "A name may use the letters A-Z and a-z and the digits 0-9, up to 8.",
     "名字只能用英文字母和数字（A-Z、a-z、0-9），最多 8 个。"),
    ("rs_txt_save_failed", "Your progress could not be saved. Free some space and try again.",
     "无法保存进度，请清理存储空间后再试。"),
]

# Hints shown at random (getRandomString).
ST = [
    ("hint_01", "Head shots deal double damage.", "射中头部造成双倍伤害。"),
    ("hint_02", "Hold longer for a stronger shot.", "拉弓越久，箭越有力。"),
    ("hint_03", "Arrows bounce off shields: aim around them.", "盾牌会挡住箭矢，绕开它瞄准。"),
    ("hint_04", "Drop a snare on the path of a charging raider.", "在冲锋的敌人路上放一个陷阱。"),
    ("hint_05", "Honey slows down everyone who steps in it.", "蜂蜜会让踩到的敌人变慢。"),
    ("hint_06", "Spend status points in your bag after each level up.", "每次升级后，记得在背包里分配属性点。"),
    ("hint_07", "Accuracy keeps your aim steady for longer.", "精准让瞄准更稳定。"),
    ("hint_08", "Control makes you reload faster.", "控制让你装箭更快。"),
]

# Captions drawn as pictures: name -> (English, Chinese, style). Both language sheets hold the
# same names; the game loads one sheet or the other.
CAPTIONS = [
    ("txt_ss_levelselect.png", "Select Stage", "选择关卡", "title"),
    ("txt_ss_start.png", "Start", "开始", "button"),
    ("txt_ps_paused.png", "Paused", "暂停", "title"),
    ("txt_go_levelcleared.png", "Stage Clear!", "过关啦！", "title"),
    ("txt_go_gameover.png", "Game Over", "游戏结束", "title"),
    ("txt_go_levelfailed.png", "Stage Failed", "闯关失败", "banner"),
    ("txt_go_score.png", "Score", "得分", "caption"),
    ("txt_go_bestscore.png", "Best", "最高分", "caption"),
    ("txt_go_hitratio.png", "Hit Rate", "命中率", "caption"),
    ("txt_go_headshot.png", "Head Shots", "爆头", "caption"),
    ("txt_go_submit.png", "Submit Score", "提交成绩", "button"),
    ("txt_go_share.png", "Share", "分享", "button"),
    ("txt_it_inventory.png", "Inventory", "背包", "title"),
    ("txt_it_level.png", "Level", "等级", "caption"),
    ("txt_it_statupts.png", "Points", "属性点", "caption"),
    ("txt_it_str_opt.png", "Strength", "力量", "small"),
    ("txt_it_accr_opt.png", "Accuracy", "精准", "small"),
    ("txt_it_ctrl_opt.png", "Control", "控制", "small"),
    ("txt_it_btn_use.png", "Use", "使用", "tiny"),
    ("txt_it_btn_sell.png", "Sell", "出售", "tiny"),
    ("txt_it_btn_equip.png", "Equip", "装备", "tiny"),
    ("txt_it_btn_remove.png", "Remove", "卸下", "tiny"),
    ("txt_st_store.png", "Store", "商店", "title"),
    ("txt_st_settings.png", "Settings", "设置", "title"),
    ("txt_st_groceries.png", "Goods", "道具", "tab"),
    ("txt_st_equips.png", "Gear", "装备", "tab"),
    ("txt_st_coins.png", "Coins", "金币", "tab"),
    ("txt_lb_leaderboard.png", "Leaderboard", "排行榜", "title"),
    ("txt_lb_24h.png", "24 Hours", "24小时", "tab_small"),
    ("txt_lb_history.png", "All Time", "总榜", "tab_small"),
    ("txt_lb_op_rank.png", "Rank", "排名", "small"),
    ("txt_lb_op_name.png", "Name", "名字", "small"),
    ("txt_lb_op_points.png", "Points", "分数", "small"),
    ("txt_lb_yourrank.png", "Your Rank", "你的排名", "small"),
]

# Captions completed by language suffix: base -> (English, Chinese, style). Japanese players
# see the English ones.
LOCALIZED = [
    ("ms_title_meadow", "Meadow", "草原", "logo"),
    ("ms_title_archer", "Archer", "弓箭手", "logo2"),
    ("ms_txt_story", "Story", "闯关模式", "big_button"),
    ("ms_txt_freeshoot", "Free Shoot", "自由射击", "big_button"),
]

STYLES = {
    # size, fill, shade, edge, edge width
    "logo": (70, WHITE, GOLD_LIGHT, INK, 6),
    "logo2": (70, GOLD, (0xF0, 0x9A, 0x3A), INK, 6),
    "title": (40, WHITE, CREAM_DARK, INK, 4),
    "banner": (64, BERRY, (0xB5, 0x41, 0x3A), INK, 6),
    "button": (34, WHITE, CREAM, INK, 3.5),
    "big_button": (44, WHITE, CREAM, INK, 4),
    "caption": (34, GOLD, (0xD9, 0x96, 0x2B), INK, 3.5),
    "small": (26, WOOD_DARK, None, CREAM, 2.5),
    "tiny": (22, WHITE, None, INK, 2.5),
    "tab": (30, WHITE, CREAM, INK, 3),
    "tab_small": (24, WHITE, CREAM, INK, 2.5),
}


# Widest a caption of each style may be (the room it has on its button, tab or ribbon).
MAX_WIDTH = {"logo": 330, "logo2": 350, "big_button": 290, "button": 230, "tab": 140,
             "tab_small": 110, "tiny": 80, "title": 300, "caption": 220, "small": 200, "banner": 480}


def caption(text, style):
    size, fill, shade, edge, ew = STYLES[style]
    while True:
        pic = word_art(text, size, fill, edge=edge, edge_w=ew, shade=shade,
                       shadow=style not in ("small", "tiny"))
        if pic.w <= MAX_WIDTH[style] or size <= 12:
            return pic.final()
        size -= 2


def language_frames(lang):
    """lang 0: the English sheet; lang 1: the Chinese sheet."""
    f = {}
    for name, en, cn, style in CAPTIONS:
        f[name] = caption(cn if lang == 1 else en, style)
    for base, en, cn, style in LOCALIZED:
        if lang == 1:
            f[base + "_cn.png"] = caption(cn, style)
        else:
            f[base + ".png"] = caption(en, style)
    return f


def all_strings():
    """Every text the string tables hold, for the font's character set."""
    out = []
    for row in RC + ST:
        out += row[1:]
    for row in CAPTIONS:
        out += row[1:3]
    return out
