#!/usr/bin/env python3
"""Draws the battle maps and writes their scene files.

Writes assets/scene_imgs/ (sky and ground pictures of every map and the shared scenery sheet
mp_scenery.png/.plist; the drifting cloud is one of the art pictures) and assets/scenes/sc_*.xml. Deterministic.

Usage: tools/content/gen_maps.py
"""
import math
import os
import random

import scenery as S
from drawing import render_svg, svg_doc, write_sheet
from puppet import INK, Canvas

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
IMGS = os.path.join(ROOT, "assets", "scene_imgs")
SCENES = os.path.join(ROOT, "assets", "scenes")
W, TOP = 640, 1136
SHEET = "mp_scenery"
CANVAS, FOOT = 460, (230, 420)


def view_scale(y):
    b = max(0.0, (3408 - 3 * y) / 3408)
    c = 0.99 * b + 0.01
    return c * c


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("", "-0") else s


# --- the scenery sheet -----------------------------------------------------------------------

def draw(fn, *args, **kw):
    c = Canvas()
    poly = fn(c, *args, **kw)
    img = render_svg(svg_doc(CANVAS, CANVAS, c.body(*FOOT), "".join(c.defs)), CANVAS, CANVAS)
    return img, poly


class Piece:
    """One picture or animation of the sheet: frames cropped to one box, offset from the foot."""

    def __init__(self, name, drawn):
        self.name = name
        imgs = [d[0] for d in drawn]
        box = None
        for im in imgs:
            b = im.getbbox()
            box = b if box is None else (min(box[0], b[0]), min(box[1], b[1]),
                                         max(box[2], b[2]), max(box[3], b[3]))
        x0, y0, x1, y1 = box[0] - 2, box[1] - 2, box[2] + 2, box[3] + 2
        x1 += (x1 - x0) % 2
        y1 += (y1 - y0) % 2
        self.frames = [im.crop((x0, y0, x1, y1)) for im in imgs]
        self.polys = [d[1] for d in drawn]
        self.offset = ((x0 + x1) / 2 - FOOT[0], FOOT[1] - (y0 + y1) / 2)
        self.count = len(imgs)

    def frame_names(self):
        if self.count == 1 and not self.name.endswith("_"):
            return [self.name + ".png"]
        return [f"{self.name}{k}.png" for k in range(self.count)]


def build_pieces():
    p = {}

    def add(name, drawn):
        p[name] = Piece(name, drawn)

    for i in range(3):
        add(f"mp_rock_{i}_", [draw(S.rock, 11 + i, w=100 + 14 * i, h=60 + 8 * i)])
    add("mp_fence_", [draw(S.fence)])
    add("mp_hay_", [draw(S.hay_bale)])
    add("mp_tree_", [draw(S.tree, sway=math.sin(k * math.pi / 2)) for k in range(4)])
    add("mp_apple_", [draw(S.tree, sway=math.sin(k * math.pi / 2), apples=True)
                      for k in range(4)])
    add("mp_pine_", [draw(S.tree, sway=math.sin(k * math.pi / 2), pine=True, w=150, h=250)
                     for k in range(4)])
    add("mp_bush_", [draw(S.bush, 5)])
    add("mp_crate_", [draw(S.crate)])
    add("mp_barrel_", [draw(S.barrel)])
    add("mp_log_", [draw(S.log)])
    add("mp_pumpkin_", [draw(S.pumpkin)])
    add("mp_stump_", [draw(S.stump)])
    for i in range(3):
        add(f"mp_flowers_{i}", [draw(S.flowers, 30 + i)])
        add(f"mp_grass_{i}", [draw(S.grass_tuft, 40 + i, tone=[S.GREEN, S.GREEN_D, S.GREEN_L][i])])
    add("mp_windmill", [draw(S.windmill_body)])
    add("mp_blades_", [draw(S.windmill_blades, -k * 15) for k in range(6)])
    add("mp_butterfly_", [draw(S.butterfly, k) for k in range(4)])
    add("mp_bfly_gold_", [draw(S.butterfly, k, colour=S.GOLD) for k in range(4)])
    add("mp_flag_", [draw(S.flag, k) for k in range(4)])
    add("mp_sparkle_", [draw(S.sparkle, k) for k in range(4)])
    add("mp_smoke_", [draw(S.smoke, k) for k in range(4)])
    add("mp_lantern_", [draw(S.lantern, k) for k in range(4)])
    add("mp_barn", [draw(S.barn)])
    add("mp_barn_dusk", [draw(S.barn, dusk=True)])
    for i, tone in enumerate((S.GREEN, S.GREEN_D, "#7FB8A0")):
        add(f"mp_far_tree_{i}", [draw(S.far_tree, tone, 60 + i)])
    return p


# --- sky and ground pictures -----------------------------------------------------------------

THEMES = {
    "meadow": dict(sky=("#A8DDF7", "#E6F6FF"), hills=("#B5E0A6", "#9ACF86"),
                   ground=("#9BD874", "#5FAE45"), path="#E3C48F", gnd=640, sun="#FFF3D6"),
    "orchard": dict(sky=("#9FD6F2", "#E6F6FF"), hills=("#A9D89A", "#8CC47A"),
                    ground=("#93D06A", "#4F9E3C"), path="#D9B57E", gnd=650, sun="#FFF3D6"),
    "riverside": dict(sky=("#A8DDF7", "#EAF8FF"), hills=("#A7D7B8", "#86C29A"),
                      ground=("#8FD27A", "#4E9E48"), path="#E3C48F", gnd=630, sun="#FFF3D6",
                      river=True),
    "hills": dict(sky=("#9CCDEB", "#E6F6FF"), hills=("#B8C9D6", "#9FB6C4"),
                  ground=("#A9CF6A", "#6E9E40"), path="#CFAF7C", gnd=660, sun="#FFF3D6",
                  peaks=True),
    "dusk_farm": dict(sky=("#F0A58A", "#FFE3B0"), hills=("#C9A98A", "#A88C74"),
                      ground=("#9CBF5E", "#557F36"), path="#D8A878", gnd=640, sun="#FFD27A"),
}


def hill_path(rng, base, amp, width, y_max):
    pts = [(0, y_max), (0, base)]
    x = 0
    while x < width:
        x += rng.uniform(60, 120)
        pts.append((min(x, width), base - rng.uniform(0.2, 1.0) * amp))
    pts += [(width, base), (width, y_max)]
    d = f"M{pts[0][0]},{pts[0][1]}"
    for i in range(1, len(pts) - 1):
        mx, my = (pts[i][0] + pts[i + 1][0]) / 2, (pts[i][1] + pts[i + 1][1]) / 2
        d += f" Q{pts[i][0]:.1f},{pts[i][1]:.1f} {mx:.1f},{my:.1f}"
    return d + f" L{pts[-1][0]},{pts[-1][1]} Z"


def sky_picture(key, th):
    gnd = th["gnd"]
    h = TOP - gnd + 60
    rng = random.Random(hash(key) % 1000 if False else len(key) * 17)
    hz = h - 60  # picture y of the ground line
    body = [f'<rect width="{W}" height="{h}" fill="url(#sky)"/>']
    body.append(f'<circle cx="{W * 0.78}" cy="{hz * 0.45}" r="46" fill="{th["sun"]}" '
                f'opacity="0.9"/>')
    body.append(f'<circle cx="{W * 0.78}" cy="{hz * 0.45}" r="64" fill="{th["sun"]}" '
                f'opacity="0.35"/>')
    if th.get("peaks"):
        d = f"M0,{hz} L60,{hz - 140} L130,{hz - 60} L220,{hz - 190} L320,{hz - 70} " \
            f"L410,{hz - 160} L500,{hz - 80} L580,{hz - 150} L640,{hz - 90} L640,{h} L0,{h} Z"
        body.append(f'<path d="{d}" fill="#C8D6E2" stroke="{INK}" stroke-width="3" '
                    f'stroke-linejoin="round"/>')
        for x, top in ((220, 190), (410, 160), (580, 150), (60, 140)):
            body.append(f'<path d="M{x - 26},{hz - top + 38} L{x},{hz - top} L{x + 24},'
                        f'{hz - top + 36} L{x + 8},{hz - top + 30} L{x - 8},{hz - top + 40} Z" '
                        f'fill="#FFFFFF" stroke="{INK}" stroke-width="2.5" '
                        f'stroke-linejoin="round"/>')
    far, near = th["hills"]
    body.append(f'<path d="{hill_path(rng, hz - 10, 70, W, h)}" fill="{far}" stroke="{INK}" '
                f'stroke-width="3" stroke-linejoin="round"/>')
    body.append(f'<path d="{hill_path(rng, hz + 4, 40, W, h)}" fill="{near}" stroke="{INK}" '
                f'stroke-width="3" stroke-linejoin="round"/>')
    defs = (f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{th["sky"][0]}"/>'
            f'<stop offset="1" stop-color="{th["sky"][1]}"/></linearGradient>')
    return render_svg(svg_doc(W, h, "".join(body), defs), W, h)


def ground_picture(key, th):
    gnd = th["gnd"]
    h = gnd + 4
    rng = random.Random(len(key) * 31)
    far, near = th["ground"]
    body = [f'<rect y="4" width="{W}" height="{gnd}" fill="url(#gnd)"/>']
    # mowing stripes, closer together towards the horizon
    y = 0.0
    k = 0
    while True:
        step = 110 * view_scale(y) + 6
        y2 = y + step
        if y2 >= gnd:
            break
        if k % 2:
            body.append(f'<rect y="{h - y2:.1f}" width="{W}" height="{step:.1f}" fill="#FFFFFF" '
                        f'opacity="0.07"/>')
        y, k = y2, k + 1
    # a winding path from the horizon to the player
    left, right = [], []
    for i in range(41):
        t = i / 40
        yy = gnd * t
        cx = W / 2 + 90 * math.sin(t * 4.2 + 0.8) * (1 - t * 0.4)
        half = 70 * view_scale(yy) + 6
        left.append((cx - half, h - yy))
        right.append((cx + half, h - yy))
    d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in left + right[::-1]) + " Z"
    body.append(f'<path d="{d}" fill="{th["path"]}" stroke="{INK}" stroke-width="2.5" '
                f'stroke-linejoin="round" opacity="0.95"/>')
    if th.get("river"):
        top, bot = [], []
        for i in range(33):
            x = -20 + i * 22
            yc = gnd * 0.55 + 14 * math.sin(i * 0.5)
            half = 18 + 4 * math.sin(i * 0.9)
            top.append((x, h - (yc + half)))
            bot.append((x, h - (yc - half)))
        d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in top + bot[::-1]) + " Z"
        body.append(f'<path d="{d}" fill="#7CC8EE" stroke="{INK}" stroke-width="3" '
                    f'stroke-linejoin="round"/>')
        for i in range(0, 33, 3):
            x, y0 = top[i]
            body.append(f'<path d="M{x + 4},{y0 + 12} q8,-4 16,0" stroke="#E6F6FF" '
                        f'stroke-width="3" fill="none" stroke-linecap="round"/>')
    # grass blades and flower dots, smaller further away
    for _ in range(260):
        yy = rng.uniform(0, gnd - 6)
        s = view_scale(yy) + 0.08
        x = rng.uniform(0, W)
        py = h - yy
        if rng.random() < 0.7:
            body.append(f'<path d="M{x:.1f},{py:.1f} l{-3 * s:.1f},{-12 * s:.1f} M{x:.1f},'
                        f'{py:.1f} l{3 * s:.1f},{-10 * s:.1f}" stroke="{S.GREEN_D}" '
                        f'stroke-width="{2.2 * s + 0.6:.1f}" stroke-linecap="round"/>')
        else:
            col = rng.choice([S.CREAM, S.GOLD, S.BERRY, "#FFFFFF"])
            body.append(f'<circle cx="{x:.1f}" cy="{py:.1f}" r="{3.2 * s + 0.6:.1f}" '
                        f'fill="{col}"/>')
    body.append(f'<path d="M0,4 L{W},4" stroke="{INK}" stroke-width="3" opacity="0.45"/>')
    defs = (f'<linearGradient id="gnd" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{far}"/><stop offset="1" stop-color="{near}"/>'
            f'</linearGradient>')
    return render_svg(svg_doc(W, h, "".join(body), defs), W, h)


# --- scene files -----------------------------------------------------------------------------

class Scene:
    def __init__(self, key):
        self.key = key
        self.th = THEMES[key]
        self.objs = []
        self.next_id = 1

    def _base(self, t, x, y, z):
        i = self.next_id
        self.next_id += 1
        return (f'    <scene_obj t="{t}">\n      <id>{i}</id>\n      <x>{fmt(x)}</x>\n'
                f'      <y>{fmt(y)}</y>\n      <z>{z}</z>\n')

    def image(self, piece, x, y, scale, z=None):
        """A still picture whose foot point is (x, y)."""
        z = z if z is not None else max(0, 80 - int(y / 8))
        cx, cy = x + piece.offset[0] * scale, y + piece.offset[1] * scale
        self.objs.append(self._base(0, cx, cy, z) + f'      <scale>{fmt(scale)}</scale>\n'
                         f'      <imgsrc>0</imgsrc>\n      <imgname>{piece.frame_names()[0]}'
                         f'</imgname>\n    </scene_obj>')

    def animat(self, piece, x, y, scale, dpf, z=None):
        z = z if z is not None else max(0, 80 - int(y / 8))
        cx, cy = x + piece.offset[0] * scale, y + piece.offset[1] * scale
        self.objs.append(self._base(1, cx, cy, z) + f'      <scale>{fmt(scale)}</scale>\n'
                         f'      <imgsrc>0</imgsrc>\n      <aniprefix>{piece.name}</aniprefix>\n'
                         f'      <startfrm>0</startfrm>\n      <frmcount>{piece.count}</frmcount>\n'
                         f'      <frmdpf>{dpf}</frmdpf>\n      <loops>0</loops>\n    </scene_obj>')

    def obstacle(self, piece, x, y, radius, size=1.3, dpf=0.3):
        scale = view_scale(y) * size
        frames = []
        for poly in piece.polys:
            pts = "|".join(f"{fmt(px)},{fmt(py)}" for px, py in poly)
            frames.append(f'          <frame><shapes><shape t="0"><tag>0</tag><pts>{pts}</pts>'
                          f'</shape></shapes></frame>\n')
        self.objs.append(
            self._base(2, x, y, int(3 * y)) + f'      <radius>{fmt(radius)}</radius>\n'
            f'      <scale>{fmt(scale)}</scale>\n      <blend>\n'
            f'        <offset>{fmt(piece.offset[0])},{fmt(piece.offset[1])}</offset>\n'
            f'        <imgsrc>0</imgsrc>\n        <img_prefix>{piece.name}</img_prefix>\n'
            f'        <start_frame>0</start_frame>\n        <frames_count>{piece.count}'
            f'</frames_count>\n        <dpf>{dpf}</dpf>\n        <frames>\n' + "".join(frames)
            + '        </frames>\n      </blend>\n    </scene_obj>')

    def write(self):
        th = self.th
        text = (f'<?xml version="1.0" encoding="utf-8"?>\n<scene>\n'
                f'  <gnd_line>{th["gnd"]}</gnd_line>\n  <def_sx>80</def_sx>\n'
                f'  <def_ex>560</def_ex>\n  <sky_img>sky_{self.key}.png</sky_img>\n'
                f'  <bg_img>bg_{self.key}.png</bg_img>\n  <preloads>{SHEET}</preloads>\n'
                f'  <scene_objs>\n' + "\n".join(self.objs) + '\n  </scene_objs>\n</scene>\n')
        with open(os.path.join(SCENES, f"sc_{self.key}.xml"), "w") as f:
            f.write(text)


def decorate(sc, p, seed, n=10, kinds=("mp_flowers_0", "mp_flowers_1", "mp_flowers_2",
                                          "mp_grass_0", "mp_grass_1", "mp_grass_2")):
    rng = random.Random(seed)
    g = sc.th["gnd"]
    for _ in range(n):
        y = rng.uniform(30, g - 40)
        x = rng.uniform(30, W - 30)
        sc.image(p[rng.choice(kinds)], x, y, view_scale(y) * rng.uniform(0.8, 1.1))


def far_row(sc, p, seed, xs, tones=(0, 1, 2)):
    rng = random.Random(seed)
    g = sc.th["gnd"]
    for x in xs:
        sc.image(p[f"mp_far_tree_{rng.choice(tones)}"], x, g + rng.uniform(6, 20),
                 rng.uniform(0.3, 0.42), z=-3)


def build_scenes(p):
    out = []
    # Green Meadow: fences and hay bales, a windmill on the far hill
    sc = Scene("meadow")
    g = sc.th["gnd"]
    far_row(sc, p, 1, [40, 100, 170, 560, 610])
    sc.image(p["mp_windmill"], 470, g + 22, 0.5, z=-3)
    sc.animat(p["mp_blades_"], 470, g + 22 + 150 * 0.5, 0.5, 0.09, z=-2)
    decorate(sc, p, 2, 12)
    sc.animat(p["mp_butterfly_"], 140, 260, 0.5, 0.1)
    sc.animat(p["mp_bfly_gold_"], 520, 400, 0.4, 0.12)
    sc.obstacle(p["mp_fence_"], 150, 420, 85)
    sc.obstacle(p["mp_hay_"], 470, 480, 55)
    sc.obstacle(p["mp_hay_"], 430, 250, 55)
    sc.obstacle(p["mp_rock_1_"], 210, 180, 57)
    sc.obstacle(p["mp_fence_"], 330, 560, 85)
    sc.animat(p["mp_flag_"], 560, 150, view_scale(150) * 0.8, 0.18)
    out.append(sc)

    # Apple Orchard: swaying trees, crates and barrels, a barn far away
    sc = Scene("orchard")
    g = sc.th["gnd"]
    far_row(sc, p, 3, [30, 80, 130, 520, 580, 630])
    sc.image(p["mp_barn"], 300, g + 16, 0.42, z=-3)
    decorate(sc, p, 4, 10)
    sc.obstacle(p["mp_apple_"], 120, 470, 60, dpf=0.45)
    sc.obstacle(p["mp_apple_"], 520, 380, 60, dpf=0.5)
    sc.obstacle(p["mp_apple_"], 300, 560, 60, dpf=0.4)
    sc.obstacle(p["mp_crate_"], 250, 300, 42)
    sc.obstacle(p["mp_barrel_"], 450, 200, 32)
    sc.obstacle(p["mp_crate_"], 90, 240, 42)
    sc.animat(p["mp_butterfly_"], 380, 330, 0.45, 0.1)
    out.append(sc)

    # Riverside: a brook across the field, rocks, logs and bushes
    sc = Scene("riverside")
    g = sc.th["gnd"]
    far_row(sc, p, 5, [50, 110, 200, 260, 400, 470, 600])
    decorate(sc, p, 6, 9)
    sc.animat(p["mp_sparkle_"], 160, g * 0.55 - 4, view_scale(g * 0.55), 0.2)
    sc.animat(p["mp_sparkle_"], 470, g * 0.55 + 8, view_scale(g * 0.55), 0.24)
    sc.obstacle(p["mp_rock_0_"], 120, 300, 50)
    sc.obstacle(p["mp_rock_2_"], 500, 470, 64)
    sc.obstacle(p["mp_log_"], 330, 220, 80)
    sc.obstacle(p["mp_bush_"], 250, 500, 60)
    sc.obstacle(p["mp_rock_1_"], 430, 140, 57)
    sc.animat(p["mp_bfly_gold_"], 560, 280, 0.45, 0.1)
    out.append(sc)

    # Rocky Hills: pines, boulders and stumps below the peaks
    sc = Scene("hills")
    g = sc.th["gnd"]
    far_row(sc, p, 7, [20, 90, 540, 600], tones=(1, 2))
    decorate(sc, p, 8, 8, kinds=("mp_grass_0", "mp_grass_1", "mp_grass_2", "mp_flowers_1"))
    sc.obstacle(p["mp_pine_"], 90, 520, 50, dpf=0.5)
    sc.obstacle(p["mp_pine_"], 560, 420, 50, dpf=0.45)
    sc.obstacle(p["mp_rock_2_"], 300, 380, 64, size=1.2)
    sc.obstacle(p["mp_rock_0_"], 480, 230, 50)
    sc.obstacle(p["mp_stump_"], 160, 260, 48)
    sc.obstacle(p["mp_rock_1_"], 380, 580, 57)
    sc.animat(p["mp_flag_"], 70, 140, view_scale(140) * 0.8, 0.16)
    out.append(sc)

    # Farm at Dusk: the barn smokes, lanterns glow among pumpkins and hay
    sc = Scene("dusk_farm")
    g = sc.th["gnd"]
    far_row(sc, p, 9, [40, 100, 560, 620])
    sc.image(p["mp_barn_dusk"], 330, g + 14, 0.46, z=-3)
    sc.animat(p["mp_smoke_"], 360, g + 14 + 130 * 0.46, 0.5, 0.25, z=-2)
    decorate(sc, p, 10, 8)
    sc.obstacle(p["mp_hay_"], 140, 380, 55)
    sc.obstacle(p["mp_fence_"], 470, 300, 85)
    sc.obstacle(p["mp_pumpkin_"], 300, 200, 35)
    sc.obstacle(p["mp_hay_"], 520, 540, 55)
    sc.obstacle(p["mp_barrel_"], 220, 520, 32)
    sc.animat(p["mp_lantern_"], 60, 200, view_scale(200) * 0.9, 0.3)
    sc.animat(p["mp_lantern_"], 600, 330, view_scale(330) * 0.9, 0.34)
    out.append(sc)
    return out


def main():
    os.makedirs(IMGS, exist_ok=True)
    os.makedirs(SCENES, exist_ok=True)
    pieces = build_pieces()
    frames = {}
    for piece in pieces.values():
        for n, im in zip(piece.frame_names(), piece.frames):
            frames[n] = im
    size = write_sheet(IMGS, SHEET, frames)
    print(f"{SHEET}: sheet {size[0]}x{size[1]}")
    for key, th in THEMES.items():
        sky_picture(key, th).save(os.path.join(IMGS, f"sky_{key}.png"), optimize=True)
        ground_picture(key, th).save(os.path.join(IMGS, f"bg_{key}.png"), optimize=True)
    for sc in build_scenes(pieces):
        sc.write()


if __name__ == "__main__":
    main()
