#!/usr/bin/env python3
"""Prints the designed difficulty curve of the story stages as a Markdown table.

For every stage: enemies per wave, hit points to shoot through, the experience and the coins a
cleared wave is worth on average, and the player's level and damage if every earlier stage was
cleared once with the status points put into strength. Used for docs/balance.md.
"""
import os
import xml.etree.ElementTree as ET

from catalog import ROLES

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def main():
    roles = {r["id"]: r for r in ROLES}

    def coins(r):
        total = 0.0
        for entry in r["drops"].split("|"):
            item, lo, hi, chance = (int(v) for v in entry.split(","))
            if item == 0:
                total += (lo + hi) / 2 * chance / 100
        return total

    md = ET.parse(os.path.join(ROOT, "assets", "md.dat")).getroot()
    level, exp = 1, 0
    print("| stage | map | enemies | hit points | exp | coins | level at start | full-draw body damage |")
    print("|---|---|---|---|---|---|---|---|")
    for st in md.findall("stage_info"):
        lists = [eg.text for eg in st.find("el").findall("eg")]
        n = hp = xp = cn = 0.0
        for text in lists:
            ids = [int(e.split(",")[0]) for e in text.split("|") if "," in e]
            n += len(ids)
            hp += sum(roles[i]["hp"] for i in ids)
            xp += sum(roles[i]["exp"] for i in ids)
            cn += sum(coins(roles[i]) for i in ids)
        k = len(lists)
        strength = 3 + 3 * (level - 1)
        print(f"| {st.findtext('stage_id')} | {st.findtext('map_file')[3:-4]} | {n / k:.0f} | "
              f"{hp / k:.0f} | {xp / k:.0f} | {cn / k:.0f} | {level} | {strength + 30} |")
        exp += xp / k
        while exp >= 20 * level * level + 100:
            exp -= 20 * level * level + 100
            exp = 0  # the game does not carry experience over a level-up
            level += 1


if __name__ == "__main__":
    main()
