"""Renders SVG drawings with rsvg and writes sprite sheets through the shared atlas tool."""
import os
import subprocess
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import atlas as shared_atlas  # noqa: E402  tools/atlas.py: packing and the plist format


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


def write_sheet(folder, base, frames):
    """Writes base.png and base.plist holding {name: image}, packed by the shared atlas tool.
    Every frame is trimmed to its visible part: these sheets are drawn by plain sprites, which
    put the part back where it was in the frame."""
    sheet, placed = shared_atlas.pack(sorted(frames.items()), trim=True)
    shared_atlas.save_png(sheet, os.path.join(folder, base + ".png"))
    text = shared_atlas.plist_text(base + ".png", sheet.size, placed)
    with open(os.path.join(folder, base + ".plist"), "w") as f:
        f.write(text)
    return sheet.size
