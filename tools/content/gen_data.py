#!/usr/bin/env python3
"""Writes the catalog files md.dat, fm.dat, sl.dat, pl.dat and rd.dat into assets/.

Usage: tools/content/gen_data.py   (run from anywhere; the output is deterministic)
"""
import os
import random
from xml.sax.saxutils import escape

from catalog import (COIN_PACKS, EQUIP_OFFERS, FIRST_STAGE_ROLE, GROCERY_OFFERS, ITEMS, MAPS,
                     ROLES, STAGE_COUNT)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


def write(name, root, records):
    body = "\n".join(records)
    text = f'<?xml version="1.0" encoding="utf-8"?>\n<{root}>\n{body}\n</{root}>\n'
    with open(os.path.join(ASSETS, name), "w", encoding="utf-8") as f:
        f.write(text)


def record(tag, fields, indent="  "):
    inner = "".join(f"{indent}  <{k}>{escape(str(v))}</{k}>\n" for k, v in fields)
    return f"{indent}<{tag}>\n{inner}{indent}</{tag}>"


def roles_by_id():
    return {r["id"]: r for r in ROLES}


def is_shooter(role):
    return role["model"] == 4


BOSS_STAGES = {5, 11, 17, 23, 29}


def stage_wave(stage, rng):
    """One enemy list for a story stage."""
    pool = [r for r in ROLES if r["intro"] <= stage and r["type"] != 1]
    newest = [r for r in pool if r["intro"] == stage]
    count = 5 + round(stage * 0.6)
    gap_hi = max(6.0 - stage * 0.12, 2.8)
    gap_lo = max(3.5 - stage * 0.06, 1.6)
    picks = [r["id"] for r in newest for _ in range(2)]
    # Older roles make up the bulk of a wave; the newest ones stay a taste of what is coming.
    weights = [1.0 if r["intro"] < stage else 0.35 for r in pool]
    # Shooters wear the archer down from afar: a few per wave, more as the stages go on.
    shooters = 1 + stage // 6
    while len(picks) < count:
        role = rng.choices(pool, weights)[0]
        if is_shooter(role) and sum(1 for p in picks if is_shooter(roles_by_id()[p])) >= shooters:
            continue
        picks.append(role["id"])
    rng.shuffle(picks)
    if stage == 0:
        picks = [FIRST_STAGE_ROLE] * count
    if stage in BOSS_STAGES:
        chief = 11 if stage >= 23 else 10
        picks.append(chief)
        if stage == 29:
            picks.insert(len(picks) // 2, 10)
    entries = []
    for i, rid in enumerate(picks):
        delay = round(rng.uniform(gap_lo, gap_hi), 1)
        if i == len(picks) - 1:
            delay = 1.0
        entries.append(f"{rid},{delay}")
    return "|".join(entries) + "|"


def free_wave(level, rng):
    pool = [r for r in ROLES if r["intro"] <= level * 3 + 1 and r["type"] != 1]
    count = 5 + level * 2
    picks = []
    while len(picks) < count:
        role = rng.choice(pool)
        if is_shooter(role) and sum(1 for p in picks if is_shooter(roles_by_id()[p])) >= level:
            continue
        picks.append(role["id"])
    if level >= 3 and level % 3 == 0:
        picks.append(10 if level < 9 else 11)
    gap_hi = max(5.0 - level * 0.3, 2.2)
    gap_lo = max(3.0 - level * 0.15, 1.4)
    return "|".join(f"{rid},{round(rng.uniform(gap_lo, gap_hi), 1)}" for rid in picks) + "|"


def stage_map(stage):
    return MAPS[min(stage // 6, len(MAPS) - 1)]


def gen_md():
    rng = random.Random(7007)
    recs = []
    for s in range(STAGE_COUNT):
        waves = [stage_wave(s, rng) for _ in range(3)]
        eg = "".join(f"\n      <eg>{w}</eg>" for w in waves)
        recs.append(
            f"  <stage_info>\n    <stage_id>{s}</stage_id>\n    <type>{1 if s in BOSS_STAGES else 0}"
            f"</type>\n    <map_file>{stage_map(s)}</map_file>\n    <el>{eg}\n    </el>\n"
            f"  </stage_info>")
    write("md.dat", "stages_data", recs)


def gen_fm():
    rng = random.Random(9009)
    stages = []
    for i, m in enumerate(MAPS):
        stages.append(
            f"    <stage_info>\n      <stage_id>{i}</stage_id>\n      <type>2</type>\n"
            f"      <map_file>{m}</map_file>\n    </stage_info>")
    groups = []
    for level in range(1, 10):
        for _ in range(3):
            groups.append(f'    <eg level="{level}">{free_wave(level, rng)}</eg>')
    text = ('<?xml version="1.0" encoding="utf-8"?>\n<freemode_data>\n  <stages>\n'
            + "\n".join(stages) + "\n  </stages>\n  <el>\n" + "\n".join(groups)
            + "\n  </el>\n</freemode_data>\n")
    with open(os.path.join(ASSETS, "fm.dat"), "w", encoding="utf-8") as f:
        f.write(text)


def gen_rd():
    recs = []
    for r in ROLES:
        recs.append(record("role_data", [
            ("role_id", r["id"]), ("role_name", r["name"]), ("role_model", r["model"]),
            ("color", ",".join(str(c) for c in r["color"])), ("role_type", r["type"]),
            ("max_hp", r["hp"]), ("speed_val", r["speed"]), ("att_val", r["att"]),
            ("att_speed", r["att_speed"]), ("role_policy", r["policy"]), ("re_exp", r["exp"]),
            ("re_item", r["drops"])]))
    write("rd.dat", "roles_data", recs)


def gen_pl():
    recs = []
    for it in ITEMS:
        recs.append(record("item_info", [
            ("item_id", it["id"]), ("type", it["type"]), ("sub_t", it["sub_t"]),
            ("use_t", it["use_t"]), ("group", 1), ("sell_p", it["price"]), ("icon", it["icon"]),
            ("name", it["name"]), ("name_cn", it["name_cn"]), ("info", it["info"]),
            ("info_cn", it["info_cn"]), ("effect", it["effect"])]))
    write("pl.dat", "items_data", recs)


def gen_sl():
    items = {it["id"]: it for it in ITEMS}
    recs = []
    sid = 1
    for item_id, count in GROCERY_OFFERS:
        price_t = 0 if count == 1 else 1
        price = 0 if count == 1 else int(items[item_id]["price"] * count * 0.8)
        recs.append(record("shop_info", [
            ("store_id", sid), ("item_id", item_id), ("item_count", count), ("category", 0),
            ("price_t", price_t), ("price", price), ("info_src", 0)]))
        sid += 1
    for item_id in EQUIP_OFFERS:
        recs.append(record("shop_info", [
            ("store_id", sid), ("item_id", item_id), ("item_count", 1), ("category", 1),
            ("price_t", 0), ("price", 0), ("info_src", 0)]))
        sid += 1
    for coins, price_str, pid, icon, name, name_cn in COIN_PACKS:
        recs.append(record("shop_info", [
            ("store_id", sid), ("item_id", 0), ("item_count", coins), ("category", 2),
            ("price_t", 1), ("price", 0), ("price_str", price_str), ("info_src", 1),
            ("icon", icon), ("name", name), ("name_cn", name_cn),
            ("info", f"{coins} coins for your purse."), ("info_cn", f"获得{coins}枚金币。"),
            ("google_pid", pid), ("ios_pid", pid), ("ms_pid", pid)]))
        sid += 1
    write("sl.dat", "shop_data", recs)


def main():
    gen_md()
    gen_fm()
    gen_rd()
    gen_pl()
    gen_sl()


if __name__ == "__main__":
    main()
