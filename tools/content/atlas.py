"""Packs frames into sprite sheets in the engine's atlas format and renders SVG with rsvg."""
import os
import subprocess
import tempfile

from PIL import Image

MAX_SHEET = 2048


def render_svg(svg_text, width, height):
    """Renders an SVG document to an RGBA image of the given pixel size."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "f.svg")
        out = os.path.join(tmp, "f.png")
        with open(src, "w") as f:
            f.write(svg_text)
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", out, src],
                       check=True)
        img = Image.open(out).convert("RGBA")
        img.load()
        return img


def svg_doc(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}"><defs>{defs}</defs>{body}</svg>')


def pack(frames, pad=2):
    """Shelf-packs {name: image} into the narrowest sheet that fits. Returns (size, {name: rect})."""
    order = sorted(frames, key=lambda n: (-frames[n].size[1], -frames[n].size[0], n))
    area = sum((frames[n].size[0] + pad) * (frames[n].size[1] + pad) for n in order)
    width = 256
    while width * width < area * 1.15 and width < MAX_SHEET:
        width *= 2
    while True:
        rects, x, y, shelf = {}, pad, pad, 0
        ok = True
        for n in order:
            w, h = frames[n].size
            if x + w + pad > width:
                x, y, shelf = pad, y + shelf + pad, 0
            if w + 2 * pad > width:
                ok = False
                break
            rects[n] = (x, y, w, h)
            x += w + pad
            shelf = max(shelf, h)
        height = y + shelf + pad
        if ok and height <= MAX_SHEET:
            return (width, height), rects
        if width >= MAX_SHEET:
            raise SystemExit(f"frames do not fit in one {MAX_SHEET} sheet")
        width *= 2


def write_sheet(folder, base, frames):
    """Writes base.png and base.plist holding the given frames."""
    size, rects = pack(frames)
    sheet = Image.new("RGBA", size, (0, 0, 0, 0))
    for n, (x, y, w, h) in rects.items():
        sheet.paste(frames[n], (x, y))
    sheet.save(os.path.join(folder, base + ".png"), optimize=True)
    entries = []
    for n in sorted(rects):
        x, y, w, h = rects[n]
        entries.append(
            f"\t\t<key>{n}</key>\n\t\t<dict>\n"
            f"\t\t\t<key>frame</key>\n\t\t\t<string>{{{{{x},{y}}},{{{w},{h}}}}}</string>\n"
            f"\t\t\t<key>offset</key>\n\t\t\t<string>{{0,0}}</string>\n"
            f"\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
            f"\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{{{0,0}},{{{w},{h}}}}}</string>\n"
            f"\t\t\t<key>sourceSize</key>\n\t\t\t<string>{{{w},{h}}}</string>\n\t\t</dict>")
    plist = ('<?xml version="1.0" encoding="UTF-8"?>\n'
             '<plist version="1.0">\n<dict>\n\t<key>frames</key>\n\t<dict>\n'
             + "\n".join(entries) + "\n\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
             "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
             f"\t\t<key>textureFileName</key>\n\t\t<string>{base}.png</string>\n"
             f"\t\t<key>size</key>\n\t\t<string>{{{size[0]},{size[1]}}}</string>\n"
             "\t</dict>\n</dict>\n</plist>\n")
    with open(os.path.join(folder, base + ".plist"), "w") as f:
        f.write(plist)
    return size
