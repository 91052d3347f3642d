"""A jointed puppet: poses become drawings and hit shapes from the same joint positions.

Coordinates are design points with y up and the origin at the feet point of the role, the
same space the game uses for a role's hit shapes and frame events. Side views face left.
"""
import math

INK = "#3A2A20"
OUTLINE = 3.0
LIGHT = (-2.6, 2.6)  # the cel highlight is shifted up-left; the uncovered rim is the shade


def vec(x, y):
    return (float(x), float(y))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def mul(a, k):
    return (a[0] * k, a[1] * k)


def rot(v, deg):
    r = math.radians(deg)
    c, s = math.cos(r), math.sin(r)
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def norm(v):
    d = math.hypot(v[0], v[1]) or 1.0
    return (v[0] / d, v[1] / d)


def shade_of(hex_colour, k=0.78):
    """The shade tone of a colour: mixed (1 - k) of the way towards the ink."""
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    ink = (0x3A, 0x2A, 0x20)
    return "#%02X%02X%02X" % tuple(int(c * k + i * (1 - k)) for c, i in zip((r, g, b), ink))


def ellipse_pts(c, rx, ry, angle=0.0, n=16):
    return [add(c, rot((rx * math.cos(2 * math.pi * i / n), ry * math.sin(2 * math.pi * i / n)),
                       angle)) for i in range(n)]


def capsule_pts(a, b, w, n=8):
    """Outline of a limb of width w from a to b with round ends."""
    r = w / 2.0
    d = norm(sub(b, a)) if a != b else (0.0, 1.0)
    base = math.degrees(math.atan2(d[1], d[0]))
    pts = []
    for i in range(n + 1):
        pts.append(add(b, rot((r, 0.0), base - 90 + 180.0 * i / n)))
    for i in range(n + 1):
        pts.append(add(a, rot((r, 0.0), base + 90 + 180.0 * i / n)))
    return pts


def convex_hull(points):
    pts = sorted(set((round(p[0], 2), round(p[1], 2)) for p in points))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


class Canvas:
    """Collects the parts of one drawing, each with a depth, and writes them as SVG."""

    def __init__(self, transform=None):
        self.items = []
        self.defs = []
        self.count = 0
        self.transform = transform or (lambda p: p)
        self.fixed = False  # while set, parts are placed as given (ground shadows)

    def _t(self, p):
        return p if self.fixed else self.transform(p)

    def _d(self, pts, smooth):
        pts = [self._t(p) for p in pts]
        if not smooth:
            return "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in pts) + " Z"
        n = len(pts)
        mids = [lerp(pts[i], pts[(i + 1) % n], 0.5) for i in range(n)]
        d = f"M{mids[-1][0]:.2f},{mids[-1][1]:.2f}"
        for i in range(n):
            d += f" Q{pts[i][0]:.2f},{pts[i][1]:.2f} {mids[i][0]:.2f},{mids[i][1]:.2f}"
        return d + " Z"

    def shape(self, z, pts, fill, smooth=True, shade=True, outline=OUTLINE, opacity=1.0):
        d = self._d(pts, smooth)
        self.count += 1
        cid = f"c{self.count}"
        parts = []
        op = f' opacity="{opacity}"' if opacity < 1.0 else ""
        if shade and fill != "none":
            self.defs.append(f'<clipPath id="{cid}"><path d="{d}"/></clipPath>')
            parts.append(f'<path d="{d}" fill="{shade_of(fill)}"/>')
            parts.append(f'<g clip-path="url(#{cid})"><path d="{d}" fill="{fill}" '
                         f'transform="translate({LIGHT[0]},{LIGHT[1]})"/></g>')
        elif fill != "none":
            parts.append(f'<path d="{d}" fill="{fill}"/>')
        if outline > 0:
            parts.append(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{outline}" '
                         f'stroke-linejoin="round"/>')
        self.items.append((z, self.count, f"<g{op}>" + "".join(parts) + "</g>"))

    def limb(self, z, a, b, w, fill, **kw):
        self.shape(z, capsule_pts(a, b, w), fill, smooth=False, **kw)

    def blob(self, z, c, rx, ry, fill, angle=0.0, **kw):
        self.shape(z, ellipse_pts(c, rx, ry, angle), fill, **kw)

    def line(self, z, pts, colour=INK, width=2.5, opacity=1.0):
        pts = [self._t(p) for p in pts]
        d = "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in pts)
        self.count += 1
        self.items.append((z, self.count, f'<path d="{d}" fill="none" stroke="{colour}" '
                           f'stroke-width="{width}" stroke-linecap="round" '
                           f'stroke-linejoin="round" opacity="{opacity}"/>'))

    def dot(self, z, c, r, colour=INK):
        c = self._t(c)
        self.count += 1
        self.items.append((z, self.count, f'<circle cx="{c[0]:.2f}" cy="{c[1]:.2f}" r="{r}" '
                           f'fill="{colour}"/>'))

    def body(self, fx, fy):
        inner = "".join(s for _, _, s in sorted(self.items))
        return f'<g transform="translate({fx},{fy}) scale(1,-1)">{inner}</g>'
