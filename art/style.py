"""Meadow Archer house style: palette, type and the drawing primitives every picture is built from.

Everything is drawn at SS times the final size and scaled down once, so edges come out smooth.
Shapes are drawn without outlines on a layer; `outlined` then wraps the layer's silhouette in the
ink outline, which keeps one consistent 3-point line around every sticker-like piece.
"""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 4  # supersampling factor

# Palette (see docs/art.md).
GRASS_LIGHT = (0x8B, 0xD0, 0x66)
GRASS = (0x5F, 0xAE, 0x45)
GRASS_DARK = (0x3F, 0x8A, 0x34)
SKY_TOP = (0xA8, 0xDD, 0xF7)
SKY_LOW = (0xE6, 0xF6, 0xFF)
WOOD = (0xB8, 0x7A, 0x45)
WOOD_DARK = (0x8A, 0x55, 0x30)
CREAM = (0xFF, 0xF3, 0xD6)
CREAM_DARK = (0xEE, 0xD9, 0xAE)
GOLD = (0xF7, 0xC5, 0x48)
GOLD_DARK = (0xD9, 0x96, 0x2B)
GOLD_LIGHT = (0xFF, 0xE4, 0x8A)
BERRY = (0xE0, 0x5D, 0x52)
BERRY_DARK = (0xB5, 0x41, 0x3A)
INK = (0x3A, 0x2A, 0x20)
WHITE = (0xFF, 0xFF, 0xFF)
BLUE = (0x5C, 0xB6, 0xE8)
BLUE_DARK = (0x3A, 0x86, 0xBF)
GREY = (0xB9, 0xB2, 0xA6)
GREY_DARK = (0x8E, 0x86, 0x7A)
STONE = (0xD8, 0xD2, 0xC6)
SKIN_TONE = (0xF6, 0xD2, 0xA8)

OUTLINE = 3  # ink outline width at design scale

FONT_LATIN = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
FONT_LATIN_PLAIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def darker(c, t=0.22):
    return mix(c, INK, t)


def lighter(c, t=0.35):
    return mix(c, WHITE, t)


class Layer:
    """A supersampled RGBA drawing surface measured in design points (y grows downwards)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (int(round(w * SS)), int(round(h * SS))), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    @staticmethod
    def _s(v):
        return v * SS

    def _box(self, x, y, w, h):
        return [x * SS, y * SS, (x + w) * SS - 1, (y + h) * SS - 1]

    def rrect(self, x, y, w, h, r, fill):
        r = max(0, min(r, w / 2, h / 2))
        self.d.rounded_rectangle(self._box(x, y, w, h), radius=r * SS, fill=rgba(*_c(fill)))

    def rect(self, x, y, w, h, fill):
        self.d.rectangle(self._box(x, y, w, h), fill=rgba(*_c(fill)))

    def ellipse(self, x, y, w, h, fill):
        self.d.ellipse(self._box(x, y, w, h), fill=rgba(*_c(fill)))

    def circle(self, cx, cy, r, fill):
        self.ellipse(cx - r, cy - r, 2 * r, 2 * r, fill)

    def poly(self, pts, fill):
        self.d.polygon([(x * SS, y * SS) for x, y in pts], fill=rgba(*_c(fill)))

    def line(self, pts, fill, width, round_caps=True):
        sp = [(x * SS, y * SS) for x, y in pts]
        self.d.line(sp, fill=rgba(*_c(fill)), width=int(width * SS), joint="curve")
        if round_caps:
            for x, y in (sp[0], sp[-1]):
                r = width * SS / 2
                self.d.ellipse([x - r, y - r, x + r, y + r], fill=rgba(*_c(fill)))

    def arc(self, cx, cy, r, a0, a1, fill, width):
        """An arc of a circle, angles in degrees clockwise from 3 o'clock, with round caps."""
        pts = []
        n = max(8, int(abs(a1 - a0) / 4))
        for i in range(n + 1):
            a = math.radians(a0 + (a1 - a0) * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.line(pts, fill, width)

    def pie(self, cx, cy, r, a0, a1, fill):
        self.d.pieslice(self._box(cx - r, cy - r, 2 * r, 2 * r), a0, a1, fill=rgba(*_c(fill)))

    def paste(self, other, x=0, y=0):
        self.img.alpha_composite(other.img, (int(round(x * SS)), int(round(y * SS))))

    def punch(self, hole_layer):
        """Cut the silhouette of another layer out of this one (rings, frames, holes)."""
        self.img.putalpha(ImageChops.subtract(self.img.getchannel("A"), hole_layer.img.getchannel("A")))

    def clip_to(self, mask_layer):
        """Keep only what lies inside another layer's silhouette."""
        a = ImageChops.multiply(self.img.getchannel("A"), mask_layer.img.getchannel("A"))
        self.img.putalpha(a)

    def text(self, x, y, s, size, fill, font=None, anchor="mm", stroke=0, stroke_fill=None):
        f = font_for(s, size * SS, font)
        self.d.text((x * SS, y * SS), s, font=f, fill=rgba(*_c(fill)), anchor=anchor,
                    stroke_width=int(stroke * SS), stroke_fill=rgba(*_c(stroke_fill or fill)))

    def final(self):
        return self.img.resize((int(round(self.w)), int(round(self.h))), Image.LANCZOS)


def _c(fill):
    if len(fill) == 4:
        return fill[:3], fill[3]
    return fill, 255


_font_cache = {}


def has_cjk(s):
    return any(ord(ch) > 0x2E7F for ch in s)


def font_for(s, px, font=None):
    path = font or (FONT_CJK if has_cjk(s) else FONT_LATIN)
    key = (path, int(px))
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(path, int(px))
    return _font_cache[key]


def dilate(alpha, r):
    """Round dilation of an alpha mask by r supersampled pixels (blur and threshold)."""
    if r <= 0:
        return alpha
    hard = alpha.point(lambda v: 255 if v > 40 else 0)
    grown = hard.filter(ImageFilter.GaussianBlur(r * 0.5))
    return grown.point(lambda v: 0 if v < 6 else min(255, v * 12))


def outlined(layer, width=OUTLINE, color=INK, shadow=0):
    """Wrap the silhouette of `layer` in an ink outline (and an optional soft drop shadow)."""
    out = Layer(layer.w, layer.h)
    a = layer.img.getchannel("A")
    ring = dilate(a, width * SS)
    if shadow:
        sh = ring.filter(ImageFilter.GaussianBlur(shadow * SS * 0.6)).point(lambda v: v * 0.35)
        sh_img = Image.new("RGBA", out.img.size, rgba(INK, 0))
        sh_img.putalpha(sh)
        out.img.alpha_composite(sh_img, (0, int(shadow * SS)))
    ink = Image.new("RGBA", out.img.size, rgba(color))
    ink.putalpha(ring)
    out.img.alpha_composite(ink)
    out.img.alpha_composite(layer.img)
    return out


def gradient(w, h, top, bottom):
    """A vertical gradient picture (final size, not supersampled)."""
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for y in range(h):
        c = mix(top, bottom, y / max(1, h - 1))
        for x in range(w):
            px[x, y] = rgba(c)
    return img


def text_width(s, size, font=None):
    f = font_for(s, size * SS, font)
    box = f.getbbox(s)
    return (box[2] - box[0]) / SS


def word_art(s, size, fill=WHITE, edge=INK, edge_w=None, shade=None, pad=None, font=None,
             shadow=True, embolden=None):
    """A caption picture: bold rounded letters with an ink outline, a lower shade and a shadow."""
    edge_w = edge_w if edge_w is not None else max(2.5, size * 0.09)
    cjk = has_cjk(s)
    if embolden is None:
        embolden = size * 0.045 if cjk else 0
    f = font_for(s, size * SS, font)
    box = f.getbbox(s, stroke_width=int(embolden * SS))
    tw, th = (box[2] - box[0]) / SS, (box[3] - box[1]) / SS
    pad = pad if pad is not None else edge_w + 4
    w, h = int(math.ceil(tw + 2 * pad)), int(math.ceil(th + 2 * pad + (3 if shadow else 0)))
    ox, oy = pad - box[0] / SS, pad - box[1] / SS
    body = Layer(w, h)
    body.d.text((ox * SS, oy * SS), s, font=f, fill=rgba(fill), stroke_width=int(embolden * SS),
                stroke_fill=rgba(fill))
    if shade:
        # two-tone: the lower part of each letter in the shade colour
        lower = Layer(w, h)
        lower.rect(0, oy + box[1] / SS + th * 0.55, w, h, shade)
        lower.clip_to(body)
        body.paste(lower)
    return outlined(body, edge_w, edge, shadow=2 if shadow else 0)
