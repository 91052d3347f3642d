"""The bitmap text font (BMFont text format) and the fixed-cell digit atlases."""

import os
import re
import sys

from PIL import Image, ImageDraw, ImageFont

from atlas import save_png

LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
DIGITS = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
INK = (0x3A, 0x2A, 0x20, 255)
SS = 4


def collect_chars(texts, assets_dir):
    """ASCII, every character of the given texts, and every character of the data files and
    property lists under the assets root (so new data brings its letters into the font)."""
    chars = set(chr(c) for c in range(32, 127))
    for t in texts:
        chars.update(t)
    for name in sorted(os.listdir(assets_dir)):
        if name.endswith((".dat", ".plist")) and not name.startswith("tp"):
            with open(os.path.join(assets_dir, name), encoding="utf-8", errors="ignore") as fh:
                chars.update(_xml_text(fh.read()))
    # punctuation a player name or a toast may use
    chars.update("，。！？：；、（）《》“”‘’…—·×")
    return sorted(c for c in chars if c >= " " and c not in "\x7f")


def _xml_text(s):
    s = re.sub(r"&#(\d+);", lambda m: chr(int(m.group(1))), s)
    s = re.sub(r"&#x([0-9a-fA-F]+);", lambda m: chr(int(m.group(1), 16)), s)
    return s.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&").replace("&quot;", '"')


def _is_cjk(ch):
    return ord(ch) > 0x2E7F


def make_bmfont(out_dir, name, chars, size=28, outline=2, page_w=1024, page_h=1024):
    """White glyphs with a thin ink outline, so labels can be tinted and still read anywhere."""
    latin = ImageFont.truetype(LATIN, size * SS)
    cjk = ImageFont.truetype(CJK, size * SS)
    ascent, descent = ImageFont.truetype(LATIN, size).getmetrics()
    base = ascent + outline
    line_h = ascent + descent + outline
    glyphs = []
    for ch in chars:
        f = cjk if _is_cjk(ch) else latin
        if not _is_cjk(ch) and not _has_glyph(latin, ch):
            f = cjk
        adv = f.getlength(ch) / SS
        box = f.getbbox(ch, anchor="ls", stroke_width=outline * SS)
        if ch == " " or box[2] <= box[0]:
            glyphs.append((ch, None, 0, 0, int(round(adv))))
            continue
        x0, y0 = box[0] // SS - 1, box[1] // SS - 1
        x1, y1 = -(-box[2] // SS) + 1, -(-box[3] // SS) + 1
        w, h = x1 - x0, y1 - y0
        big = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
        d = ImageDraw.Draw(big)
        d.text((-x0 * SS, -y0 * SS), ch, font=f, anchor="ls", fill=(255, 255, 255, 255),
               stroke_width=outline * SS, stroke_fill=INK)
        img = big.resize((w, h), Image.LANCZOS)
        glyphs.append((ch, img, x0, y0, int(round(adv)) + (1 if not _is_cjk(ch) else 0)))

    pages, placed = [], []
    page = Image.new("RGBA", (page_w, page_h), (0, 0, 0, 0))
    x = y = row_h = 0
    for ch, img, xo, yo, adv in glyphs:
        if img is None:
            placed.append((ch, 0, 0, 0, 0, 0, 0, adv, len(pages)))
            continue
        w, h = img.size
        if x + w + 2 > page_w:
            x, y, row_h = 0, y + row_h + 2, 0
        if y + h + 2 > page_h:
            pages.append(page)
            page = Image.new("RGBA", (page_w, page_h), (0, 0, 0, 0))
            x = y = row_h = 0
        page.alpha_composite(img, (x + 1, y + 1))
        placed.append((ch, x + 1, y + 1, w, h, xo, base + yo, adv, len(pages)))
        x += w + 2
        row_h = max(row_h, h)
    # trim the last page to what it uses
    used_h = min(page_h, _pow2(y + row_h + 2))
    pages.append(page.crop((0, 0, page_w, used_h)) if not pages else page)
    files = []
    for i, p in enumerate(pages):
        fn = "%s.png" % name if i == 0 else "%s_%d.png" % (name, i)
        save_png(p, os.path.join(out_dir, fn))
        files.append(fn)
    lines = ['info face="DejaVu Sans + WenQuanYi Micro Hei" size=%d bold=1 italic=0 charset="" unicode=1 '
             'stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 outline=%d' % (size, outline),
             "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%d packed=0" % (
                 line_h, base, page_w, pages[0].size[1] if len(pages) == 1 else page_h, len(pages))]
    for i, fn in enumerate(files):
        lines.append('page id=%d file="%s"' % (i, fn))
    lines.append("chars count=%d" % len(placed))
    for ch, x, y, w, h, xo, yo, adv, pg in placed:
        lines.append("char id=%-5d x=%-5d y=%-5d width=%-4d height=%-4d xoffset=%-4d yoffset=%-4d "
                     "xadvance=%-4d page=%d chnl=15" % (ord(ch), x, y, w, h, xo, yo, adv, pg))
    lines.append("kernings count=0")
    with open(os.path.join(out_dir, name + ".fnt"), "w", encoding="utf-8", newline="\n") as fh:
        fh.write("\n".join(lines) + "\n")
    return files


def _pow2(v):
    p = 64
    while p < v:
        p *= 2
    return p


def _has_glyph(font, ch):
    try:
        return font.getmask(ch).getbbox() is not None or ch == " "
    except Exception:
        return False


# Extra cells after '9': ':' plus, ';' minus (also the no-rank mark), '<' slash, '=' decimal point,
# '>' the small "x" before counters, '?' percent or thousands, '@' millions.
def digit_cells(percent):
    return list("0123456789") + ["+", "-", "/", ".", "x", "%" if percent else "K", "M"]


def make_digit_atlas(path, cell_w, cell_h, fill, shade, percent=False, outline=None):
    cells = digit_cells(percent)
    outline = outline or max(2, cell_h // 12)
    img = Image.new("RGBA", (cell_w * len(cells) * SS, cell_h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    size = int(cell_h * 0.92)
    bold = max(1, cell_h // 24)  # thicken the rounded digits with a stroke of their own colour
    f = ImageFont.truetype(DIGITS, size * SS)
    for i, s in enumerate(cells):
        fs = f
        if s == "x":  # small prefix: a little multiplication cross
            fs = ImageFont.truetype(DIGITS, int(size * 0.62) * SS)
        edge = (outline + bold) * SS
        box = fs.getbbox(s, stroke_width=edge)
        gw, gh = box[2] - box[0], box[3] - box[1]
        scale = min(1.0, (cell_w * SS - 2) / gw)
        cx = i * cell_w * SS + cell_w * SS / 2
        cy = cell_h * SS / 2
        glyph = Image.new("RGBA", (gw, gh), (0, 0, 0, 0))
        gd = ImageDraw.Draw(glyph)
        gd.text((-box[0], -box[1]), s, font=fs, fill=INK, stroke_width=edge, stroke_fill=INK)
        gd.text((-box[0], -box[1]), s, font=fs, fill=fill, stroke_width=bold * SS, stroke_fill=fill)
        if shade:
            low = Image.new("RGBA", (gw, gh), (0, 0, 0, 0))
            ImageDraw.Draw(low).text((-box[0], -box[1]), s, font=fs, fill=shade, stroke_width=bold * SS,
                                     stroke_fill=shade)
            mask = Image.new("L", (gw, gh), 0)
            ImageDraw.Draw(mask).rectangle([0, int(gh * 0.56), gw, gh], fill=255)
            glyph.paste(low, (0, 0), Image.composite(low, Image.new("RGBA", (gw, gh)), mask).getchannel("A"))
        if scale < 1:
            glyph = glyph.resize((max(1, int(gw * scale)), gh), Image.LANCZOS)
        gw2 = glyph.size[0]
        if s in ("x",):
            oy = int(cy - gh / 2 + cell_h * SS * 0.08)
        elif s == ".":
            oy = int(cell_h * SS - gh - outline * SS * 0.3)
        else:
            oy = int(cy - gh / 2)
        img.alpha_composite(glyph, (int(cx - gw2 / 2), max(0, oy)))
    out = img.resize((cell_w * len(cells), cell_h), Image.LANCZOS)
    save_png(out, path)
    return out
