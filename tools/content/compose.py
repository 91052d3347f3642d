#!/usr/bin/env python3
"""Composes a battle map from its scene file as the battle draws it, with a few enemies on it.

Usage: tools/content/compose.py SCENE.xml OUT.png   (a look-at tool; its output is not kept)
"""
import os
import random
import sys
import xml.etree.ElementTree as ET

from PIL import Image

from preview import load_sheet

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
W, H = 640, 1136


def view_scale(z):
    b = max(0.0, (3408 - z) / 3408)
    c = 0.99 * b + 0.01
    return c * c


def put(canvas, im, x, y, scale, flip=False):
    if scale <= 0:
        return
    w, h = max(1, int(im.width * scale)), max(1, int(im.height * scale))
    im = im.resize((w, h), Image.LANCZOS)
    if flip:
        im = im.transpose(Image.FLIP_LEFT_RIGHT)
    canvas.alpha_composite(im, (int(x - w / 2), int(H - y - h / 2)))


def main():
    scene_file, out = sys.argv[1], sys.argv[2]
    root = ET.parse(scene_file).getroot()
    g = float(root.findtext("gnd_line"))
    sheet = load_sheet("scene_imgs/" + root.findtext("preloads"))
    canvas = Image.new("RGBA", (W, H), (0, 0, 0, 255))
    items = []  # (order, seq, draw-fn)
    sky = Image.open(os.path.join(ASSETS, "scene_imgs", root.findtext("sky_img"))).convert("RGBA")
    bg = Image.open(os.path.join(ASSETS, "scene_imgs", root.findtext("bg_img"))).convert("RGBA")
    items.append((0, 0, lambda: canvas.alpha_composite(sky, (W // 2 - sky.width // 2, 0))))
    cloud_file = os.path.join(ASSETS, "sbg_cloud_1_0.png")
    if not os.path.exists(cloud_file):
        cloud_file = os.path.join(ASSETS, "scene_imgs", "sbg_cloud_1_0.png")
    cloud = Image.open(cloud_file).convert("RGBA")
    rng = random.Random(3)
    x = 0
    for i in range(3):
        x += rng.randint(200, 400) - 80
        y = rng.randint(0, 200) + 952
        items.append((0, 1 + i, lambda x=x, y=y: put(canvas, cloud, x, y, 0.95)))
    items.append((5, 0, lambda: canvas.alpha_composite(bg, (W // 2 - bg.width // 2,
                                                            H - bg.height))))
    seq = 10
    for obj in root.find("scene_objs"):
        t = obj.get("t")
        x, y, z = float(obj.findtext("x")), float(obj.findtext("y")), int(obj.findtext("z"))
        scale = float(obj.findtext("scale") or 1)
        seq += 1
        if t == "0":
            im = sheet[obj.findtext("imgname")]
            order = min(z + 10, 99) if z >= 0 else max(z + 5, 1)
            items.append((order, seq, lambda im=im, x=x, y=y, s=scale: put(canvas, im, x, y, s)))
        elif t == "1":
            im = sheet[obj.findtext("aniprefix") + obj.findtext("startfrm") + ".png"]
            order = min(z + 10, 99) if z >= 0 else max(z + 5, 1)
            items.append((order, seq, lambda im=im, x=x, y=y, s=scale: put(canvas, im, x, y, s)))
        elif t == "2":
            b = obj.find("blend")
            im = sheet[b.findtext("img_prefix") + "0.png"]
            ox, oy = map(float, b.findtext("offset").split(","))
            items.append((3509 - z, seq, lambda im=im, x=x, y=y, s=scale, ox=ox, oy=oy:
                          put(canvas, im, x + ox * s, y + oy * s, s)))
    # a few enemies in their walking poses
    el = ET.parse(os.path.join(ASSETS, "el.dat")).getroot()
    models = {int(n.findtext("npc_id")): n for n in el.findall("npc_info")}
    sheets = {}
    spots = [(1, "rd", 300, 90), (2, "rl", 120, 200), (3, "rd", 420, 330), (4, "st", 250, 470),
             (5, "rd", 520, 140), (6, "rl", 380, 560), (1, "sd", 560, 610)]
    for npc, act, x, y in spots:
        n = models[npc]
        base = n.findtext("res_name")
        sheets.setdefault(base, load_sheet(base))
        for a in n.find("actions"):
            if a.findtext("action_name") == act:
                b = a.find("blend")
                im = sheets[base][b.findtext("img_prefix") + "1.png"]
                ox, oy = map(float, b.findtext("offset").split(","))
                s = view_scale(int(3 * y))
                seq += 1
                items.append((3509 - int(3 * y), seq, lambda im=im, x=x, y=y, s=s, ox=ox, oy=oy:
                              put(canvas, im, x + ox * s, y + oy * s, s)))
    for _, _, fn in sorted(items, key=lambda t: (t[0], t[1])):
        fn()
    canvas.save(out)


if __name__ == "__main__":
    main()
