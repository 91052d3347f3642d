#!/usr/bin/env python3
"""Draws the enemy cast and writes their sheets and el.dat.

Every frame comes from one puppet pose: the same joint positions place the drawing, the hit
shapes (head ball tag 1, body polygon tag 0, shield polygon tag 2) and the frame events, so a
drawing and its shapes cannot drift apart.

Usage: tools/content/gen_roles.py   (deterministic; writes assets/en_*.png|plist and el.dat)
"""
import math
import os

from PIL import Image

from drawing import render_svg, svg_doc, write_sheet
from puppet import (INK, Canvas, add, capsule_pts, convex_hull, ellipse_pts, lerp, mul, norm,
                    rot, shade_of, sub, vec)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

SKIN = "#F5CFA0"
WOOD = "#B87A45"
WOOD_DARK = "#8A5530"
CREAM = "#FFF3D6"
GOLD = "#F7C548"
BERRY = "#E05D52"
STEEL = "#C9D3DB"
STEEL_DARK = "#8C99A6"
SHADOW = "#3F8A34"
BOOT = "#6B4A32"

CANVAS = 420  # every pose is drawn on this square, feet at FEET, then cropped
FEET = (210, 330)


class Model:
    def __init__(self, npc_id, key, name, size=1.0, **kw):
        self.npc_id, self.key, self.name, self.k = npc_id, key, name, size
        self.head_r = 20 * size
        self.torso_h = 42 * size
        self.torso_w = 42 * size
        self.torso_d = 32 * size
        self.leg_up = 24 * size
        self.leg_lo = 24 * size
        self.leg_w = 16 * size
        self.arm_up = 21 * size
        self.arm_lo = 20 * size
        self.arm_w = 13.5 * size
        self.hip_w = 10 * size
        self.shoulder_w = 21 * size
        self.tunic = "#C98B4B"
        self.trousers = "#8A5530"
        self.belt = "#6B4A32"
        self.dpf_walk = 0.1
        self.walk_amp = 26
        self.lean = 5
        self.melee = True
        self.shooter = False
        self.bullet = ""
        self.__dict__.update(kw)

    @property
    def height(self):
        return self.leg_up + self.leg_lo + self.torso_h + 2 * self.head_r + 6 * self.k


# --- the rig ---------------------------------------------------------------------------------

def down(deg):
    """Unit vector of a limb hanging down, swung forward (towards -x) by deg."""
    return rot((0.0, -1.0), -deg)


def side_joints(m, p):
    j = {}
    hip = vec(p.get("dx", 0), m.leg_up + m.leg_lo + p.get("bob", 0))
    lean = m.lean + p.get("lean", 0)
    up = rot((0.0, 1.0), lean)
    j["hip"] = hip
    j["neck"] = add(hip, mul(up, m.torso_h))
    j["shoulder"] = add(hip, mul(up, m.torso_h * 0.82))
    j["head"] = add(j["neck"], mul(rot((0.0, 1.0), lean + p.get("head", 0)), m.head_r * 0.9 + 3))
    j["up"] = up
    for leg, sgn in (("n", 1), ("f", -1)):
        a = p.get("hip_" + leg, 0)
        kb = p.get("knee_" + leg, 4)
        knee = add(hip, mul(down(a), m.leg_up))
        foot = add(knee, mul(down(a - kb), m.leg_lo))
        j["knee_" + leg], j["foot_" + leg] = knee, foot
    for arm in ("n", "f"):
        s = p.get("sh_" + arm, 0)
        e = p.get("el_" + arm, 15)
        elbow = add(j["shoulder"], mul(down(s), m.arm_up))
        hand = add(elbow, mul(down(s + e), m.arm_lo))
        j["elbow_" + arm], j["hand_" + arm] = elbow, hand
        j["fore_" + arm] = s + e
    return j


def front_joints(m, p):
    j = {}
    sway = p.get("sway", 0)
    hip = vec(p.get("dx", 0), m.leg_up + m.leg_lo + p.get("bob", 0))
    up = rot((0.0, 1.0), sway + p.get("lean", 0) * 0.25)
    j["hip"] = hip
    j["up"] = up
    j["neck"] = add(hip, mul(up, m.torso_h))
    j["head"] = add(j["neck"], mul(rot((0.0, 1.0), sway + p.get("head", 0)), m.head_r * 0.9 + 3))
    side = rot((1.0, 0.0), sway)
    for leg, sgn in (("l", -1), ("r", 1)):
        lift = p.get("lift_" + leg, 0.0)
        top = add(hip, mul(side, sgn * m.hip_w))
        foot = add(vec(top[0] + sgn * (2 + p.get("spread", 0)), 0), (0, lift * 14 * m.k))
        knee = lerp(top, foot, 0.5)
        knee = add(knee, (sgn * (2 + lift * 5) * m.k, lift * 4 * m.k))
        j["hiptop_" + leg], j["knee_" + leg], j["foot_" + leg] = top, knee, foot
    for arm, sgn in (("l", -1), ("r", 1)):
        sh = add(add(hip, mul(up, m.torso_h * 0.80)), mul(side, sgn * m.shoulder_w))
        a = p.get("abd_" + arm, 10)
        e = p.get("elb_" + arm, 10)
        elbow = add(sh, mul(rot((0.0, -1.0), sgn * a), m.arm_up))
        hand = add(elbow, mul(rot((0.0, -1.0), sgn * (a + e)), m.arm_lo))
        j["shoulder_" + arm], j["elbow_" + arm], j["hand_" + arm] = sh, elbow, hand
        j["fore_" + arm] = sgn * (a + e)
    return j


def ground(j, keys):
    """Lift or drop the pose so that its lowest foot stands on the ground line."""
    low = min(j[k][1] for k in keys)
    dy = -low
    for k, v in list(j.items()):
        if isinstance(v, tuple) and len(v) == 2 and k != "up":
            j[k] = (v[0], v[1] + dy)
    return j


# --- drawing ---------------------------------------------------------------------------------

def eye(c, z, m, e, mood, width, brow_a, brow_b):
    """One eye at e: a dark dot with a glint, an angry brow from brow_a to brow_b, or a cross."""
    if mood == "hurt":
        c.line(z, [add(e, (-3, 3)), add(e, (3, -3))], width=2.4)
        c.line(z, [add(e, (-3, -3)), add(e, (3, 3))], width=2.4)
        return
    c.blob(z, e, width * m.k, 3.4 * m.k, INK, shade=False, outline=0)
    c.dot(z + 0.1, add(e, (-0.8, 1.2)), 0.9 * m.k, "#FFFFFF")
    if mood == "angry":
        c.line(z, [add(e, mul(brow_a, m.k)), add(e, mul(brow_b, m.k))], width=2.6)


def draw_face_front(c, m, j, z, mood="angry"):
    h, r = j["head"], m.head_r
    for s in (-1, 1):
        e = add(h, (s * r * 0.36, -r * 0.02))
        # the brow slopes down towards the nose
        eye(c, z, m, e, mood, 2.6, (s * 4.5, 6.5), (-s * 3, 3.8))
    c.blob(z, add(h, (-r * 0.55, -r * 0.35)), 3.2, 2.0, BERRY, shade=False, outline=0)
    c.blob(z, add(h, (r * 0.55, -r * 0.35)), 3.2, 2.0, BERRY, shade=False, outline=0)
    mouth = add(h, (0, -r * 0.45))
    if mood == "hurt":
        c.blob(z, mouth, 3.2 * m.k, 2.6 * m.k, "#7A2E2A", shade=False, outline=1.6)
    else:
        c.line(z, [add(mouth, (-3.5 * m.k, 0.6)), add(mouth, (0, -0.6)), add(mouth, (3.5 * m.k, 0.6))],
               width=2.0)


def draw_face_side(c, m, j, z, mood="angry"):
    h, r = j["head"], m.head_r
    fwd = rot((-1.0, 0.0), m.lean)
    e = add(h, add(mul(fwd, r * 0.5), (0, r * 0.05)))
    eye(c, z, m, e, mood, 2.4, (-4, 4.5), (3.5, 6.5))
    c.blob(z - 0.05, add(h, add(mul(fwd, r * 0.98), (0, -r * 0.12))), 4.2 * m.k, 3.6 * m.k, SKIN)
    c.blob(z, add(h, add(mul(fwd, r * 0.25), (0, -r * 0.4))), 3.0, 1.8, BERRY, shade=False,
           outline=0)


def boot(c, z, foot, m, fwd_x):
    c.blob(z, add(foot, (fwd_x * 3 * m.k, 3.5 * m.k)), 8.5 * m.k, 5.5 * m.k, BOOT)


def draw_body_side(c, m, j, zbase=0):
    up, hip, neck = j["up"], j["hip"], j["neck"]
    back = rot(up, -90)  # towards +x, away from the facing direction
    # far limbs first, a shade darker
    far = shade_of(m.tunic, 0.88)
    c.limb(zbase + 1, j["hip"], j["knee_f"], m.leg_w, shade_of(m.trousers, 0.85))
    c.limb(zbase + 1, j["knee_f"], j["foot_f"], m.leg_w * 0.92, shade_of(m.trousers, 0.85))
    boot(c, zbase + 1.5, j["foot_f"], m, -1)
    c.limb(zbase + 2, j["shoulder"], j["elbow_f"], m.arm_w, far)
    c.limb(zbase + 2, j["elbow_f"], j["hand_f"], m.arm_w * 0.9, shade_of(SKIN, 0.9))
    c.blob(zbase + 2.2, j["hand_f"], 5.5 * m.k, 5.5 * m.k, shade_of(SKIN, 0.9))
    # torso: a rounded bean from hips to neck
    pts = []
    d = m.torso_d / 2
    for t, w in ((0.0, 1.0), (0.35, 1.08), (0.7, 1.0), (1.0, 0.78)):
        ctr = add(hip, mul(up, m.torso_h * t - 4))
        pts.append((t, add(ctr, mul(back, d * w)), add(ctr, mul(back, -d * w * 0.95))))
    outline = [p[1] for p in pts] + [p[2] for p in reversed(pts)]
    c.shape(zbase + 4, outline, m.tunic)
    belt_c = add(hip, mul(up, 2))
    c.shape(zbase + 4.2, [add(belt_c, mul(back, d * 1.02)), add(belt_c, mul(back, -d * 0.98)),
                          add(add(belt_c, mul(back, -d * 0.98)), mul(up, 6 * m.k)),
                          add(add(belt_c, mul(back, d * 1.02)), mul(up, 6 * m.k))],
            m.belt, smooth=False)
    c.limb(zbase + 5, j["hip"], j["knee_n"], m.leg_w, m.trousers)
    c.limb(zbase + 5, j["knee_n"], j["foot_n"], m.leg_w * 0.92, m.trousers)
    boot(c, zbase + 5.5, j["foot_n"], m, -1)
    c.blob(zbase + 7, j["head"], m.head_r, m.head_r * 0.98, SKIN)
    draw_face_side(c, m, j, zbase + 8, j.get("mood", "angry"))
    c.limb(zbase + 10, j["shoulder"], j["elbow_n"], m.arm_w, m.tunic)
    c.limb(zbase + 10, j["elbow_n"], j["hand_n"], m.arm_w * 0.9, SKIN)
    c.blob(zbase + 10.5, j["hand_n"], 5.5 * m.k, 5.5 * m.k, SKIN)


def draw_body_front(c, m, j, zbase=0):
    up, hip = j["up"], j["hip"]
    side = rot(up, -90)
    for leg in ("l", "r"):
        c.limb(zbase + 1, j["hiptop_" + leg], j["knee_" + leg], m.leg_w, m.trousers)
        c.limb(zbase + 1, j["knee_" + leg], j["foot_" + leg], m.leg_w * 0.92, m.trousers)
        c.blob(zbase + 1.5, add(j["foot_" + leg], (0, 4 * m.k)), 7.5 * m.k, 5.5 * m.k, BOOT)
    w = m.torso_w / 2
    pts = []
    for t, k in ((0.0, 0.95), (0.3, 1.05), (0.7, 1.0), (1.0, 0.72)):
        ctr = add(hip, mul(up, m.torso_h * t - 4))
        pts.append((add(ctr, mul(side, w * k)), add(ctr, mul(side, -w * k))))
    outline = [p[0] for p in pts] + [p[1] for p in reversed(pts)]
    c.shape(zbase + 4, outline, m.tunic)
    belt_c = add(hip, mul(up, 2))
    c.shape(zbase + 4.2, [add(belt_c, mul(side, w * 0.97)), add(belt_c, mul(side, -w * 0.97)),
                          add(add(belt_c, mul(side, -w * 0.99)), mul(up, 6 * m.k)),
                          add(add(belt_c, mul(side, w * 0.99)), mul(up, 6 * m.k))],
            m.belt, smooth=False)
    c.blob(zbase + 4.4, add(belt_c, mul(up, 3 * m.k)), 4.5 * m.k, 4 * m.k, GOLD)
    c.blob(zbase + 7, j["head"], m.head_r * 1.02, m.head_r * 0.98, SKIN)
    draw_face_front(c, m, j, zbase + 8, j.get("mood", "angry"))
    for arm in ("l", "r"):
        c.limb(zbase + 6, j["shoulder_" + arm], j["elbow_" + arm], m.arm_w, m.tunic)
        c.limb(zbase + 6, j["elbow_" + arm], j["hand_" + arm], m.arm_w * 0.9, SKIN)
        c.blob(zbase + 6.5, j["hand_" + arm], 5.5 * m.k, 5.5 * m.k, SKIN)


def shadow(c, m, width=1.0, dx=0.0):
    c.blob(-10, (dx, 0), 26 * m.k * width, 7 * m.k, SHADOW, shade=False, outline=0, opacity=0.65)


# --- props held by the cast ------------------------------------------------------------------

def weapon_pts(kind, grip, angle, m):
    """Outline points of a held weapon; angle is the direction of its head from the grip."""
    d = rot((1.0, 0.0), angle)
    n = rot(d, 90)
    k = m.k
    if kind == "club":
        tip = add(grip, mul(d, 46 * k))
        return ("club", [add(grip, mul(n, 3.5 * k)), add(tip, mul(n, 8 * k)),
                         add(add(tip, mul(d, 6 * k)), mul(n, 4 * k)),
                         add(add(tip, mul(d, 6 * k)), mul(n, -4 * k)), add(tip, mul(n, -8 * k)),
                         add(grip, mul(n, -3.5 * k)), add(grip, mul(d, -8 * k))], tip)
    if kind == "dagger":
        tip = add(grip, mul(d, 30 * k))
        return ("dagger", [add(grip, mul(n, 3 * k)), add(tip, mul(n, 0.5 * k)),
                           add(tip, mul(d, 4 * k)), add(tip, mul(n, -0.5 * k)),
                           add(grip, mul(n, -3 * k))], tip)
    if kind == "sword":
        tip = add(grip, mul(d, 44 * k))
        return ("sword", [add(grip, mul(n, 3.5 * k)), add(tip, mul(n, 2 * k)),
                          add(tip, mul(d, 6 * k)), add(tip, mul(n, -2 * k)),
                          add(grip, mul(n, -3.5 * k))], tip)
    if kind == "mallet":
        head = add(grip, mul(d, 52 * k))
        return ("mallet", [head, d, n], head)
    raise ValueError(kind)


def draw_weapon(c, z, kind, grip, angle, m):
    name, pts, tip = weapon_pts(kind, grip, angle, m)
    d = rot((1.0, 0.0), angle)
    if name == "club":
        c.shape(z, pts, WOOD)
        c.line(z + 0.1, [lerp(grip, tip, 0.55), add(lerp(grip, tip, 0.75), mul(rot(d, 90), 3))],
               colour=WOOD_DARK, width=2)
    elif name in ("dagger", "sword"):
        c.shape(z, pts, "#E4ECF4", smooth=False)
        guard = add(grip, mul(d, 4 * m.k))
        n = rot(d, 90)
        c.limb(z + 0.2, add(guard, mul(n, 8 * m.k)), add(guard, mul(n, -8 * m.k)), 5 * m.k, GOLD)
        c.limb(z + 0.1, add(grip, mul(d, -7 * m.k)), guard, 5 * m.k, WOOD_DARK)
    elif name == "mallet":
        head, d, n = pts
        c.limb(z, add(grip, mul(d, -10 * m.k)), head, 7 * m.k, WOOD)
        c.shape(z + 0.2, [add(add(head, mul(n, 19 * m.k)), mul(d, 12 * m.k)),
                          add(add(head, mul(n, -19 * m.k)), mul(d, 12 * m.k)),
                          add(add(head, mul(n, -19 * m.k)), mul(d, -12 * m.k)),
                          add(add(head, mul(n, 19 * m.k)), mul(d, -12 * m.k))], WOOD_DARK)
        for s in (-1, 1):
            band = add(head, mul(n, s * 12 * m.k))
            c.limb(z + 0.3, add(band, mul(d, 11 * m.k)), add(band, mul(d, -11 * m.k)), 4 * m.k,
                   STEEL)
    return tip


def swoosh(c, z, centre, r, a0, a1):
    pts = [add(centre, rot((r, 0.0), a0 + (a1 - a0) * i / 10)) for i in range(11)]
    c.line(z, pts, colour="#FFFFFF", width=7, opacity=0.55)
    c.line(z + 0.01, pts[3:], colour="#FFFFFF", width=3.5, opacity=0.85)


def shield_pts(centre, m, squash=1.0, angle=0.0):
    return ellipse_pts(centre, 22 * m.k * squash, 27 * m.k, angle, n=16)


def draw_shield(c, z, centre, m, squash=1.0, angle=0.0):
    pts = shield_pts(centre, m, squash, angle)
    c.shape(z, pts, WOOD)
    inner = ellipse_pts(centre, 15 * m.k * squash, 19 * m.k, angle, n=16)
    c.shape(z + 0.1, inner, "#D9A066", outline=2)
    c.blob(z + 0.2, centre, 6 * m.k * squash, 6 * m.k, GOLD)
    c.shape(z + 0.05, pts, "none", outline=5.5)
    c.shape(z + 0.06, pts, "none", outline=0)
    rim = [(p[0], p[1]) for p in pts]
    c.line(z + 0.07, rim + [rim[0]], colour=GOLD, width=2.6)
    return pts


def draw_bow(c, z, grip, angle, m, draw=0.0, string_hand=None):
    """A bow standing at angle (its limbs along angle +-90) with the grip in the bow hand."""
    d = rot((1.0, 0.0), angle)
    n = rot(d, 90)
    half = 30 * m.k
    top, bot = add(grip, mul(n, half)), add(grip, mul(n, -half))
    belly = add(grip, mul(d, 9 * m.k))
    pts = [lerp(top, belly, t) for t in (0.0,)] + [add(lerp(top, bot, t), mul(d, 9 * m.k * math.sin(math.pi * t))) for t in (0.15, 0.35, 0.5, 0.65, 0.85)] + [bot]
    c.line(z, [top] + pts[1:] + [bot], colour=INK, width=8)
    c.line(z + 0.01, [top] + pts[1:] + [bot], colour=WOOD, width=4.5)
    nock = string_hand if string_hand is not None else add(grip, mul(d, -2 * m.k - draw * 18 * m.k))
    c.line(z - 0.5, [top, nock, bot], colour=CREAM, width=1.6)
    return nock


# --- the cast --------------------------------------------------------------------------------

def hood(c, m, j, z, colour, front):
    h, r = j["head"], m.head_r
    if front:
        pts = [add(h, rot((r * 1.18, 0.0), a)) for a in range(-20, 205, 15)]
        pts += [add(h, (-r * 1.1, -r * 0.15)), add(h, (-r * 0.8, r * 0.15)),
                add(h, (0, r * 0.55)), add(h, (r * 0.8, r * 0.15)), add(h, (r * 1.1, -r * 0.15))]
        c.shape(z, pts, colour)
    else:
        pts = [add(h, rot((r * 1.16, 0.0), a)) for a in range(-40, 200, 15)]
        pts += [add(h, (-r * 0.5, r * 0.35)), add(h, (r * 0.3, r * 0.1)), add(h, (r * 1.35, -r * 0.7))]
        c.shape(z, pts, colour)


def bandana(c, m, j, z, colour, front):
    h, r = j["head"], m.head_r
    pts = [add(h, rot((r * 1.06, 0.0), a)) for a in range(10, 175, 15)]
    pts += [add(h, (-r * 1.02, r * 0.22)), add(h, (r * 1.02, r * 0.22))]
    c.shape(z, pts, colour)
    if front:
        for s in (-1, 1):
            c.blob(z + 0.1, add(h, (s * r * 0.55, r * 0.62)), 2.4, 2.4, CREAM, shade=False, outline=0)
    else:
        knot = add(h, (r * 1.0, r * 0.3))
        c.shape(z - 0.5, [knot, add(knot, (12 * m.k, -4 * m.k)), add(knot, (10 * m.k, -12 * m.k))],
                colour)


def helmet(c, m, j, z, front):
    h, r = j["head"], m.head_r
    pts = [add(h, rot((r * 1.12, 0.0), a)) for a in range(0, 181, 15)]
    pts += [add(h, (-r * 1.12, r * 0.05)), add(h, (r * 1.12, r * 0.05))]
    c.shape(z, pts, STEEL)
    c.limb(z + 0.1, add(h, (-r * 1.15, r * 0.1)), add(h, (r * 1.15, r * 0.1)), 5 * m.k, STEEL_DARK)
    if front:
        c.limb(z + 0.2, add(h, (0, r * 0.15)), add(h, (0, -r * 0.2)), 4.5 * m.k, STEEL_DARK)
    c.blob(z + 0.3, add(h, (0, r * 1.12)), 4 * m.k, 4 * m.k, BERRY)


def horns(c, m, j, z, front):
    h, r = j["head"], m.head_r
    pts = [add(h, rot((r * 1.1, 0.0), a)) for a in range(0, 181, 15)]
    pts += [add(h, (-r * 1.1, r * 0.2)), add(h, (r * 1.1, r * 0.2))]
    c.shape(z, pts, STEEL)
    c.limb(z + 0.1, add(h, (-r * 1.12, r * 0.22)), add(h, (r * 1.12, r * 0.22)), 5 * m.k, STEEL_DARK)
    sides = (-1, 1) if front else (1,)
    for s in sides:
        base = add(h, (s * r * 0.9, r * 0.55))
        c.shape(z - 0.2, [add(base, (-s * 3, 4)), add(base, (s * 16 * m.k * 0.7, 14 * m.k)),
                          add(base, (s * 14 * m.k, 26 * m.k)), add(base, (s * 3, -2))], CREAM)


def mask(c, m, j, z, front):
    h, r = j["head"], m.head_r
    if front:
        c.shape(z, [add(h, (-r * 1.02, r * 0.22)), add(h, (r * 1.02, r * 0.22)),
                    add(h, (r * 0.98, -r * 0.2)), add(h, (-r * 0.98, -r * 0.2))], "#4A3A34")
        for s in (-1, 1):
            c.blob(z + 0.1, add(h, (s * r * 0.36, 0)), 3.6, 3.0, CREAM, shade=False, outline=0)
            c.blob(z + 0.2, add(h, (s * r * 0.36, 0)), 1.8, 2.2, INK, shade=False, outline=0)
    else:
        c.shape(z, [add(h, (-r * 1.05, r * 0.22)), add(h, (r * 0.9, r * 0.22)),
                    add(h, (r * 0.9, -r * 0.2)), add(h, (-r * 1.0, -r * 0.2))], "#4A3A34")
        e = add(h, (-r * 0.5, 0))
        c.blob(z + 0.1, e, 3.4, 3.0, CREAM, shade=False, outline=0)
        c.blob(z + 0.2, e, 1.8, 2.2, INK, shade=False, outline=0)
    cap = [add(h, rot((r * 1.08, 0.0), a)) for a in range(15, 170, 15)]
    cap += [add(h, (-r * 1.0, r * 0.4)), add(h, (r * 1.0, r * 0.4))]
    c.shape(z + 0.3, cap, BERRY)


CAST = [
    # Raiders wear steel horned helmets and berry or wood-brown cloth; each kind has its own
    # silhouette (club, dagger, shield, bow, mallet, sack) so it reads at a glance.
    Model(1, "raider", "Raider", tunic=BERRY, trousers=WOOD_DARK, hat="horns", weapon="club"),
    Model(2, "runner", "Runner", size=0.95, tunic=WOOD, trousers="#6B4A32", hat="bandana",
          hat_colour=BERRY, weapon="dagger", dpf_walk=0.065, walk_amp=40, lean=14,
          torso_w=34 * 0.95, leg_w=12.5),
    Model(3, "guard", "Shield Bearer", size=1.05, tunic="#C9544A", trousers="#6B4A32",
          hat="helmet", weapon="sword", shield=True),
    Model(4, "bowman", "Bowman", tunic=WOOD, trousers="#6B4A32", hat="hood",
          hat_colour="#7A4A3A", weapon=None, melee=False, shooter=True,
          bullet="en_arrow_missile.png"),
    Model(5, "brute", "Brute", size=1.38, tunic=WOOD_DARK, trousers="#5A4030", hat="horns",
          weapon="mallet", dpf_walk=0.13, walk_amp=18, torso_w=58 * 1.38, torso_d=44 * 1.38,
          shoulder_w=30 * 1.38),
    Model(6, "thief", "Thief", size=0.92, tunic="#6B4A32", trousers="#4A3A2E", hat="mask",
          weapon=None, melee=False, dpf_walk=0.075, walk_amp=34, lean=16, sack=True),
]


def draw_hat(c, m, j, z, front):
    kind = getattr(m, "hat", None)
    if kind == "bandana":
        bandana(c, m, j, z, m.hat_colour, front)
    elif kind == "helmet":
        helmet(c, m, j, z, front)
    elif kind == "hood":
        hood(c, m, j, z, m.hat_colour, front)
    elif kind == "horns":
        horns(c, m, j, z, front)
    elif kind == "mask":
        mask(c, m, j, z, front)


# --- poses -----------------------------------------------------------------------------------

def walk_pose(m, k, n, front):
    ph = 2 * math.pi * k / n
    s, cph = math.sin(ph), math.cos(ph)
    a = m.walk_amp
    if front:
        return dict(lift_l=max(0.0, s), lift_r=max(0.0, -s), elb_l=18 + 14 * s,
                    elb_r=18 - 14 * s, abd_l=12, abd_r=12, sway=2.5 * s,
                    bob=1.5 * abs(cph), lean=m.lean)
    return dict(hip_n=a * s, hip_f=-a * s, knee_n=6 + 1.6 * a * max(0.0, cph),
                knee_f=6 + 1.6 * a * max(0.0, -cph), sh_n=-0.9 * a * s, sh_f=0.9 * a * s,
                el_n=25 + 0.8 * m.lean, el_f=25 + 0.8 * m.lean, bob=1.5 * abs(s))


def idle_pose(m, k, n, front):
    b = 1.2 * math.sin(2 * math.pi * k / n)
    if front:
        return dict(bob=b, elb_l=14 + b * 2, elb_r=14 + b * 2, abd_l=10, abd_r=10, spread=2)
    return dict(bob=b, hip_n=6, hip_f=-6, knee_n=6, knee_f=6, sh_n=4 + b, sh_f=-4, el_n=18,
                el_f=18)


HURT_LEAN = [-10, -20, -14, -5]


def hurt_pose(m, k, n, front):
    l = HURT_LEAN[k]
    if front:
        return dict(bob=2 - abs(l) * 0.05, abd_l=20 - l * 2, abd_r=20 - l * 2, elb_l=30,
                    elb_r=30, head=-l * 0.5 * (1 if k % 2 else -1), sway=l * 0.25, mood="hurt")
    return dict(lean=l - m.lean * 0.5, head=l * 0.6, hip_n=-8, hip_f=10, knee_n=10, knee_f=6,
                sh_n=40 - l, sh_f=30 - l, el_n=30, el_f=30, mood="hurt")


FALL = [(0, 0), (-12, 0), (-34, 2), (-62, 6), (-84, 10), (-90, 12)]


def fall_pose(m, k, n, front):
    base = hurt_pose(m, 1, 4, front)
    base["knee_n"], base["knee_f"] = 20 + 6 * k, 14 + 4 * k
    base["fall"] = FALL[k]
    base["mood"] = "hurt"
    return base


def attack_pose(m, k):
    """Front-view melee swing: weapon arm (screen right) goes overhead, strikes on frame 5."""
    abd = [25, 80, 150, 165, 110, 30, 10, 20][k]
    elb = [40, 50, 30, 20, 10, 10, 15, 30][k]
    sway = [0, -2, -4, -5, 0, 5, 4, 1][k]
    bob = [0, 0, 1, 1, 0, -3, -2, -1][k]
    return dict(abd_r=abd, elb_r=elb, abd_l=20 + sway, elb_l=35, sway=sway, bob=bob,
                lean=0, spread=4)


def shoot_pose(m, k):
    """Front-view shot: bow up, draw, release on frame 5."""
    draw = [0.0, 0.1, 0.4, 0.8, 1.0, 0.0, 0.0, 0.0][k]
    raise_ = [0.0, 0.6, 1.0, 1.0, 1.0, 1.0, 0.8, 0.3][k]
    return dict(abd_l=20 + 55 * raise_, elb_l=10 - 8 * raise_, abd_r=20 + 45 * raise_,
                elb_r=10 + 80 * raise_, draw=draw, raise_=raise_, spread=4,
                recoil=(k == 5), sway=[0, 0, -1, -2, -2, 1, 0, 0][k])


# --- one frame -------------------------------------------------------------------------------

class Frame:
    def __init__(self, svg_body, defs, shapes, events):
        self.svg_body, self.defs, self.shapes, self.events = svg_body, defs, shapes, events


def draw_frame(m, action, k, n):
    front = action in ("sd", "rd", "id", "dd", "at", "st")
    if action in ("sd", "sl"):
        p = idle_pose(m, k, n, front)
    elif action in ("rd", "rl"):
        p = walk_pose(m, k, n, front)
    elif action in ("id", "il"):
        p = hurt_pose(m, k, n, front)
    elif action in ("dd", "dl"):
        p = fall_pose(m, k, n, front)
    elif action == "at":
        p = attack_pose(m, k)
    else:
        p = shoot_pose(m, k)
    if m.key == "thief" and action in ("sd", "rd") and not front:
        pass
    j = front_joints(m, p) if front else side_joints(m, p)
    if "fall" not in p:
        ground(j, ["foot_l", "foot_r"] if front else ["foot_n", "foot_f"])
    j["mood"] = p.get("mood", "angry")

    fall = p.get("fall", (0, 0))
    if fall != (0, 0):
        # a falling body rolls onto its side: lift it by half its thickness as it goes down
        thick = (m.torso_w if front else m.torso_d) * 0.5 + 6 * m.k
        fall = (fall[0], thick * math.sin(math.radians(-fall[0])))

    def tf(pt):
        if fall == (0, 0):
            return pt
        q = rot(pt, fall[0])
        return (q[0], q[1] + fall[1])

    c = Canvas(transform=tf)
    events = []
    shield = None
    if front:
        draw_body_front(c, m, j)
    else:
        draw_body_side(c, m, j)
    draw_hat(c, m, j, 8.5, front)

    # back gear
    if m.key == "bowman":
        qc = add(j["hip"], mul(j["up"], m.torso_h * 0.55))
        if front:
            c.limb(3, add(qc, (14, 22)), add(qc, (20, 36)), 6, WOOD_DARK)
            for dx in (12, 17, 22):
                c.shape(3.1, ellipse_pts(add(qc, (dx + 3, 40)), 3, 5, n=8), CREAM)
        else:
            back = rot(j["up"], -90)
            base = add(qc, mul(back, m.torso_d * 0.55))
            c.limb(3.5, add(base, (0, -14)), add(base, (6, 20)), 10, WOOD_DARK)
            for dx in (0, 4, 8):
                c.shape(3.4, ellipse_pts(add(base, (6 + dx, 26)), 3, 5, n=8), CREAM)
    if getattr(m, "sack", False):
        sc = add(j["hip"], mul(j["up"], m.torso_h * 0.7))
        if front:
            c.blob(3, add(sc, (m.torso_w * 0.45, 10)), 18 * m.k, 20 * m.k, "#D9B77A")
            c.line(3.2, [add(sc, (m.torso_w * 0.35, 28)), add(sc, (m.torso_w * 0.55, 26))], width=3)
        else:
            back = rot(j["up"], -90)
            c.blob(9.5, add(sc, mul(back, m.torso_d * 0.9)), 19 * m.k, 22 * m.k, "#D9B77A")
            c.line(9.6, [add(sc, add(mul(back, m.torso_d * 0.7), (0, 18))),
                         add(sc, add(mul(back, m.torso_d * 1.05), (0, 20)))], width=3)
            c.blob(9.7, add(sc, add(mul(back, m.torso_d * 0.95), (4, -6))), 3, 3, GOLD,
                   shade=False)

    # hand-held gear
    if front:
        if m.shooter:
            raise_ = p.get("raise_", 0.0)
            grip = j["hand_l"]
            if action == "st":
                nock = draw_bow(c, 12, grip, -90 + 90 * (1 - raise_) * 0 + 0, m,
                                draw=p["draw"], string_hand=None)
                pull = add(grip, (30 * m.k * p["draw"] + 2, 0))
                c.line(11.9, [add(grip, (0, 29 * m.k)), pull, add(grip, (0, -29 * m.k))],
                       colour=CREAM, width=1.6)
                if p["draw"] > 0.05:
                    # the arrow points at the viewer: its head sits on the bow, its shaft runs back
                    c.line(12.2, [pull, add(grip, (-4, 0))], colour=WOOD_DARK, width=3)
                    c.shape(12.3, [add(grip, (-10, 0)), add(grip, (-3, 5)), add(grip, (-3, -5))],
                            STEEL, smooth=False, outline=1.8)
                if p["recoil"]:
                    swoosh(c, 12.4, add(grip, (-6, 0)), 16, 150, 210)
                if k == 5:
                    events.append(("shoot", add(grip, (-8, 0))))
            else:
                draw_bow(c, 12, grip, 200, m)
        elif m.weapon:
            grip = j["hand_r"]
            ang = j["fore_r"] - 90 + (20 if action != "at" else 0)
            if action == "at":
                ang = j["fore_r"] - 90 - [10, 30, 40, 40, 30, -10, -30, -10][k]
            tip = draw_weapon(c, 11.6, m.weapon, grip, ang, m)
            if action == "at" and k == 5:
                swoosh(c, 12.5, j["shoulder_r"], m.arm_up + m.arm_lo + 30 * m.k, 10, -60)
                events.append(("att", tip))
        if getattr(m, "shield", False):
            centre = add(j["hand_l"], (6 * m.k, 10 * m.k))
            shield = draw_shield(c, 13, centre, m)
    else:
        if m.shooter:
            draw_bow(c, 10.8, j["hand_n"], 180 - j["fore_n"] * 0.3, m)
        elif m.weapon:
            ang = -90 - j["fore_n"] + 35
            draw_weapon(c, 10.8, m.weapon, j["hand_n"], ang, m)
        if getattr(m, "shield", False):
            fwd = rot((-1.0, 0.0), m.lean)
            centre = add(add(j["shoulder"], mul(fwd, m.torso_d * 0.75)), (0, -14 * m.k))
            shield = draw_shield(c, 11.5, centre, m, squash=0.45)

    c.fixed = True
    shadow(c, m, width=1.0 + 1.4 * (-fall[0] / 90), dx=45 * m.k * (-fall[0] / 90))
    c.fixed = False

    # hit shapes from the same joints
    shapes = []
    head = tf(j["head"])
    body_keys = (["shoulder_l", "shoulder_r", "hiptop_l", "hiptop_r", "knee_l", "knee_r",
                  "foot_l", "foot_r"] if front else
                 ["shoulder", "hip", "knee_n", "knee_f", "foot_n", "foot_f"])
    pts = []
    for key in body_keys:
        pts += ellipse_pts(j[key], m.leg_w * 0.6, m.leg_w * 0.6, n=6)
    side = rot(j["up"], -90)
    half = (m.torso_w if front else m.torso_d) / 2
    neck_low = add(j["neck"], mul(j["up"], -3))
    pts += [add(neck_low, mul(side, half * 0.8)), add(neck_low, mul(side, -half * 0.8)),
            add(j["hip"], mul(side, half)), add(j["hip"], mul(side, -half))]
    body = convex_hull([tf(q) for q in pts])
    shapes.append(("plg", 0, body))
    if shield:
        shapes.append(("plg", 2, convex_hull([tf(q) for q in shield[::2]])))
    shapes.append(("ball", 1, (head, m.head_r * 1.05)))
    events = [(cmd, tf(pos)) for cmd, pos in events]
    return Frame(c.body(*FEET), "".join(c.defs), shapes, events)


# --- actions, sheets and el.dat --------------------------------------------------------------

def actions_for(m):
    acts = [("sd", 4, 0.2, ""), ("sl", 4, 0.2, ""), ("rd", 8, m.dpf_walk, ""),
            ("rl", 8, m.dpf_walk, ""), ("id", 4, 0.07, ""), ("il", 4, 0.07, ""),
            ("dd", 6, 0.09, "5,0.3"), ("dl", 6, 0.09, "5,0.3")]
    if m.melee:
        acts.append(("at", 8, 0.08 if m.key != "brute" else 0.1, "3,0.24;5,0.16"))
    if m.shooter:
        acts.append(("st", 8, 0.1, "4,0.35;5,0.12"))
    return acts


def fmt(v):
    s = f"{v:.1f}"
    return "0" if s in ("0.0", "-0.0") else s.rstrip("0").rstrip(".")


def crop_action(images):
    box = None
    for im in images:
        b = im.getbbox()
        if b is None:
            continue
        box = b if box is None else (min(box[0], b[0]), min(box[1], b[1]), max(box[2], b[2]),
                                     max(box[3], b[3]))
    x0, y0, x1, y1 = box
    x0, y0, x1, y1 = max(0, x0 - 2), max(0, y0 - 2), min(CANVAS, x1 + 2), min(CANVAS, y1 + 2)
    # even sizes keep the sprite centre on whole points
    if (x1 - x0) % 2:
        x1 += 1
    if (y1 - y0) % 2:
        y1 += 1
    return (x0, y0, x1, y1)


def bullet_frame():
    c = Canvas()
    # an arrow seen coming down at the player: head forward, feathers behind
    c.line(1, [(0, 18), (0, -12)], colour=INK, width=6)
    c.line(1.1, [(0, 18), (0, -12)], colour=WOOD, width=3)
    c.shape(2, [(0, -22), (6, -10), (-6, -10)], STEEL, smooth=False, outline=2.2)
    c.shape(0.5, [(0, 14), (-6, 24), (-5, 12), (0, 6)], BERRY, smooth=False, outline=2)
    c.shape(0.5, [(0, 14), (6, 24), (5, 12), (0, 6)], BERRY, smooth=False, outline=2)
    img = render_svg(svg_doc(40, 60, c.body(20, 30), "".join(c.defs)), 40, 60)
    return img.crop(img.getbbox())


def build_model(m):
    frames = {}
    blends = []
    for name, count, dpf, sp in actions_for(m):
        drawn = [draw_frame(m, name, k, count) for k in range(count)]
        imgs = [render_svg(svg_doc(CANVAS, CANVAS, f.svg_body, f.defs), CANVAS, CANVAS)
                for f in drawn]
        x0, y0, x1, y1 = crop_action(imgs)
        prefix = f"en_{m.key}_{name}_"
        for k, im in enumerate(imgs):
            frames[f"{prefix}{k}.png"] = im.crop((x0, y0, x1, y1))
        offset = ((x0 + x1) / 2 - FEET[0], FEET[1] - (y0 + y1) / 2)
        blends.append((name, prefix, count, dpf, sp, offset, drawn))
    if m.bullet:
        frames[m.bullet] = bullet_frame()
    base = f"en_{m.key}"
    size = write_sheet(ASSETS, base, frames)
    return base, size, blends


def model_xml(m, base, blends):
    out = [f"  <npc_info>\n    <npc_id>{m.npc_id}</npc_id>\n    <npc_name>{m.name}</npc_name>\n"
           f"    <res_name>{base}</res_name>\n    <radius>{fmt(m.torso_w * 0.55)}</radius>\n"
           f"    <height>{fmt(m.height)}</height>\n"]
    if m.bullet:
        out.append(f"    <bullet_tex>{m.bullet}</bullet_tex>\n")
    out.append("    <actions>\n")
    for name, prefix, count, dpf, sp, offset, drawn in blends:
        out.append(f"      <action>\n        <action_name>{name}</action_name>\n        <blend>\n"
                   f"          <offset>{fmt(offset[0])},{fmt(offset[1])}</offset>\n"
                   f"          <imgsrc>0</imgsrc>\n          <img_prefix>{prefix}</img_prefix>\n"
                   f"          <start_frame>0</start_frame>\n"
                   f"          <frames_count>{count}</frames_count>\n          <dpf>{dpf}</dpf>\n")
        if sp:
            out.append(f"          <sp_delay>{sp}</sp_delay>\n")
        out.append("          <frames>\n")
        for f in drawn:
            out.append("            <frame>\n              <shapes>\n")
            # polygons are read to the front of the list: write the body first so that the
            # shield, written after it, is tried before the body
            for kind, tag, data in f.shapes:
                if kind == "plg":
                    pts = "|".join(f"{fmt(x)},{fmt(y)}" for x, y in data)
                    out.append(f'                <shape t="0"><tag>{tag}</tag><pts>{pts}</pts>'
                               f'</shape>\n')
                else:
                    (cx, cy), r = data
                    out.append(f'                <shape t="1"><tag>{tag}</tag>'
                               f'<pos>{fmt(cx)},{fmt(cy)}</pos><rad>{fmt(r)}</rad></shape>\n')
            for cmd, (ex, ey) in f.events:
                out.append(f'                <shape t="3"><event_cmd>{cmd}</event_cmd>'
                           f'<pos>{fmt(ex)},{fmt(ey)}</pos></shape>\n')
            out.append("              </shapes>\n            </frame>\n")
        out.append("          </frames>\n        </blend>\n      </action>\n")
    out.append("    </actions>\n  </npc_info>\n")
    return "".join(out)


def main():
    parts = []
    for m in CAST:
        base, size, blends = build_model(m)
        print(f"{base}: sheet {size[0]}x{size[1]}")
        parts.append(model_xml(m, base, blends))
    with open(os.path.join(ASSETS, "el.dat"), "w") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<npc_data>\n' + "".join(parts)
                + "</npc_data>\n")


if __name__ == "__main__":
    main()
