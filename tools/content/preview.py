#!/usr/bin/env python3
"""Draws a contact sheet of the cast from the written assets, with hit shapes and events on top.

Usage: tools/content/preview.py OUT.png [model_key ...]   (a look-at tool; its output is not kept)
"""
import os
import sys
import xml.etree.ElementTree as ET

from PIL import Image, ImageDraw

from drawing import shared_atlas  # tools/atlas.py: the sheets read back, trimmed frames restored

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


def load_sheet(base):
    return shared_atlas.read_sheet(os.path.join(ASSETS, base + ".plist"))


def main():
    out = sys.argv[1]
    only = set(sys.argv[2:])
    root = ET.parse(os.path.join(ASSETS, "el.dat")).getroot()
    rows = []
    for npc in root.findall("npc_info"):
        base = npc.findtext("res_name")
        if only and not any(k in base for k in only):
            continue
        frames = load_sheet(base)
        cells = []
        for act in npc.find("actions").findall("action"):
            b = act.find("blend")
            prefix = b.findtext("img_prefix")
            ox, oy = map(float, b.findtext("offset").split(","))
            for k, fr in enumerate(b.find("frames").findall("frame")):
                im = frames[f"{prefix}{k}.png"]
                S = 2
                cell = Image.new("RGBA", (170 * S, 170 * S), (139, 208, 102, 255))
                fx, fy = 85 * S, 150 * S
                big = im.resize((im.width * S, im.height * S))
                cell.alpha_composite(big, (int(fx + ox * S - big.width / 2),
                                           int(fy - oy * S - big.height / 2)))
                d = ImageDraw.Draw(cell)
                for sh in fr.iter("shape"):
                    t = sh.get("t")
                    col = {"0": (0, 0, 255), "1": (255, 0, 0), "2": (255, 0, 255)}
                    if t == "0":
                        tag = sh.findtext("tag")
                        pts = [tuple(map(float, p.split(","))) for p in sh.findtext("pts").split("|")]
                        d.polygon([(fx + x * S, fy - y * S) for x, y in pts],
                                  outline=col.get(tag, (0, 0, 0)))
                    elif t == "1":
                        x, y = map(float, sh.findtext("pos").split(","))
                        r = float(sh.findtext("rad"))
                        d.ellipse([fx + (x - r) * S, fy - (y + r) * S, fx + (x + r) * S,
                                   fy - (y - r) * S], outline=(255, 0, 0))
                    elif t == "3":
                        x, y = map(float, sh.findtext("pos").split(","))
                        d.rectangle([fx + x * S - 5, fy - y * S - 5, fx + x * S + 5,
                                     fy - y * S + 5], fill=(255, 255, 0))
                d.text((4, 4), f"{act.findtext('action_name')}{k}", fill=(0, 0, 0))
                cells.append(cell)
        rows.append(cells)
    cols = max(len(r) for r in rows) if rows else 1
    per = 16
    lines = []
    for r in rows:
        for i in range(0, len(r), per):
            lines.append(r[i:i + per])
    W = 170 * 2
    sheet = Image.new("RGBA", (min(cols, per) * W, len(lines) * W), (255, 255, 255, 255))
    for y, line in enumerate(lines):
        for x, cell in enumerate(line):
            sheet.paste(cell, (x * W, y * W))
    sheet.save(out)


if __name__ == "__main__":
    main()
