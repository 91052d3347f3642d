"""The contact sheet: every sheet's frames and every stand-alone picture, each with its name."""

import os

from PIL import Image, ImageDraw, ImageFont

from atlas import save_png

WIDTH = 2000
CELL = 150          # largest side a frame is shown at
LABEL = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
TITLE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
BG = (0x2E, 0x3B, 0x33)
TILE_A, TILE_B = (0x9F, 0xC9, 0x8A), (0x93, 0xBD, 0x7E)


def _thumb(img):
    w, h = img.size
    s = min(1.0, CELL / max(w, h))
    if s < 1:
        img = img.resize((max(1, int(w * s)), max(1, int(h * s))), Image.LANCZOS)
    return img


def _tile(w, h):
    t = Image.new("RGBA", (w, h), TILE_A)
    d = ImageDraw.Draw(t)
    for y in range(0, h, 12):
        for x in range((y // 12) % 2 * 12, w, 24):
            d.rectangle([x, y, x + 11, y + 11], fill=TILE_B)
    return t


def _section(title, items, label_font, title_font):
    """items: list of (name, image). Returns a picture of the titled grid."""
    cell_w = CELL + 36
    cols = max(1, (WIDTH - 20) // cell_w)
    rows = (len(items) + cols - 1) // cols
    cell_h = CELL + 30
    img = Image.new("RGBA", (WIDTH, 44 + rows * cell_h + 10), BG)
    d = ImageDraw.Draw(img)
    d.text((14, 8), title, font=title_font, fill=(255, 243, 214))
    for i, (name, pic) in enumerate(items):
        cx, cy = 10 + (i % cols) * cell_w, 44 + (i // cols) * cell_h
        img.alpha_composite(_tile(cell_w - 6, CELL + 4), (cx, cy))
        th = _thumb(pic.convert("RGBA"))
        img.alpha_composite(th, (cx + (cell_w - 6 - th.size[0]) // 2, cy + 2 + (CELL - th.size[1]) // 2))
        label = name if len(name) <= 28 else name[:26] + "…"
        tw = d.textlength(label, font=label_font)
        d.text((cx + (cell_w - 6 - tw) / 2, cy + CELL + 8), label, font=label_font, fill=(230, 230, 220))
    return img


def write(path, packed, pictures, assets_dir):
    label_font = ImageFont.truetype(LABEL, 11)
    title_font = ImageFont.truetype(TITLE, 22)
    parts = []
    for sheet, (size, frames) in packed.items():
        title = "%s.plist  —  %d frames, %dx%d" % (sheet, len(frames), size[0], size[1])
        parts.append(_section(title, sorted(frames.items()), label_font, title_font))
    extra = sorted(pictures.items())
    for n in ("numFnt18x24.png", "numFnt30x36.png", "numFnt30x38.png", "numFnt40x48.png"):
        extra.append((n, Image.open(os.path.join(assets_dir, n))))
    parts.append(_section("Stand-alone pictures and digit atlases", extra, label_font, title_font))
    fnt = Image.open(os.path.join(assets_dir, "fntHK28_01.png")).convert("RGBA")
    band = Image.new("RGBA", (WIDTH, fnt.size[1] + 54), BG)
    ImageDraw.Draw(band).text((14, 8), "fntHK28_01.fnt  —  first page", font=title_font, fill=(255, 243, 214))
    band.alpha_composite(_tile(fnt.size[0], fnt.size[1]), (10, 44))
    band.alpha_composite(fnt, (10, 44))
    parts.append(band)
    total = sum(p.size[1] for p in parts)
    out = Image.new("RGBA", (WIDTH, total), BG)
    y = 0
    for p in parts:
        out.alpha_composite(p, (0, y))
        y += p.size[1]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # a 256-colour palette keeps the committed review picture small
    save_png(out.convert("RGB").quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE), path)
