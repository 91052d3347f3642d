"""Sprite-sheet packing and the atlas property-list format the engine reads."""

import os
import re
from xml.sax.saxutils import escape

from PIL import Image

MAX_SIDE = 2048
PAD = 2


class Placed:
    """Where a frame's stored picture lies in the sheet, and where that picture sat inside the
    frame's original picture (a trimmed frame stores only the part inside its transparent
    border)."""

    def __init__(self, x, y, w, h, left=0, top=0, source=None):
        self.x, self.y, self.w, self.h = x, y, w, h
        self.left, self.top = left, top
        self.source = source or (w, h)

    def offset(self):
        """Centre of the stored picture minus centre of the original, y up."""
        sw, sh = self.source
        return (self.left + self.w / 2 - sw / 2, sh / 2 - (self.top + self.h / 2))


def trimmed(img):
    """(picture without its fully transparent border, left, top of that part in `img`).

    One transparent pixel of the border stays around the visible part: a sprite drawn between
    pixels or scaled down blends its edge pixels with their neighbours, and those must still lie
    inside the quad drawn, or trimming would take that soft edge away."""
    img = img.convert("RGBA")
    box = img.getchannel("A").getbbox()
    if box is None:
        # nothing to show: one transparent pixel keeps the frame and its size
        return img.crop((0, 0, 1, 1)), 0, 0
    w, h = img.size
    box = (max(box[0] - 1, 0), max(box[1] - 1, 0), min(box[2] + 1, w), min(box[3] + 1, h))
    return img.crop(box), box[0], box[1]


def _shelf_pack(sizes, width):
    """Place rectangles on shelves, tallest first. Returns positions and the used height."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    pos = [None] * len(sizes)
    x = y = shelf_h = 0
    for i in order:
        w, h = sizes[i]
        if w + PAD > width:
            return None, None
        if x + w + PAD > width:
            y += shelf_h
            x = shelf_h = 0
        pos[i] = (x + PAD // 2, y + PAD // 2)
        x += w + PAD
        shelf_h = max(shelf_h, h + PAD)
    return pos, y + shelf_h


def _skyline_pack(sizes, width):
    """Place rectangles, tallest first, each where its top edge ends lowest on the skyline of
    those placed before (ties: leftmost). Packs frames of mixed sizes much tighter than shelves.
    Returns positions and the used height."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    pos = [None] * len(sizes)
    # the skyline: (x, width, height) segments from left to right, covering the sheet's width
    sky = [(0, width, 0)]
    for i in order:
        w, h = sizes[i][0] + PAD, sizes[i][1] + PAD
        if w > width:
            return None, None
        best = None
        for start in range(len(sky)):
            x = sky[start][0]
            if x + w > width:
                break
            # the rectangle rests on the highest segment under it
            top, covered, k = 0, 0, start
            while covered < w:
                top = max(top, sky[k][2])
                covered = sky[k][0] + sky[k][1] - x
                k += 1
            if best is None or (top + h, x) < (best[0] + h, best[1]):
                best = (top, x)
        top, x = best
        pos[i] = (x + PAD // 2, top + PAD // 2)
        sky = _raise_skyline(sky, x, w, top + h)
    return pos, max(seg[2] for seg in sky)


def _raise_skyline(sky, x, w, height):
    out = []
    for sx, sw, sh in sky:
        # the parts of each segment left and right of the new rectangle stay as they were
        if sx < x:
            out.append((sx, min(sw, x - sx), sh))
        if sx + sw > x + w:
            right = max(sx, x + w)
            out.append((right, sx + sw - right, sh))
    out.append((x, w, height))
    out.sort()
    merged = []
    for seg in out:
        if merged and merged[-1][2] == seg[2] and merged[-1][0] + merged[-1][1] == seg[0]:
            merged[-1] = (merged[-1][0], merged[-1][1] + seg[1], seg[2])
        else:
            merged.append(seg)
    return merged


def pack(frames, trim=False):
    """frames: list of (name, PIL image). Returns (sheet image, {name: Placed}).

    With `trim`, each frame stores only the part of its picture inside its fully transparent
    border; the plist keeps the original size and where the part sat, so a sprite shows it
    where it was. Pictures a caller stretches by their stored size (nine-slice panels) must not
    be trimmed."""
    pieces = []
    for name, img in frames:
        img = img.convert("RGBA")
        if trim:
            part, left, top = trimmed(img)
            pieces.append((name, part, left, top, img.size))
        else:
            pieces.append((name, img, 0, 0, img.size))
    sizes = [part.size for _, part, _, _, _ in pieces]
    packers = (_shelf_pack, _skyline_pack) if trim else (_shelf_pack,)
    best = None
    for width in (256, 512, 1024, 2048):
        for packer in packers:
            pos, height = packer(sizes, width)
            if pos is None or height > MAX_SIDE:
                continue
            height = (height + 3) // 4 * 4
            area = width * height
            if best is None or area < best[0]:
                best = (area, width, height, pos)
    if best is None:
        raise ValueError("frames do not fit in a %dx%d sheet" % (MAX_SIDE, MAX_SIDE))
    _, width, height, pos = best
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    placed = {}
    for (name, part, left, top, source), (x, y) in zip(pieces, pos):
        sheet.alpha_composite(part, (x, y))
        placed[name] = Placed(x, y, part.size[0], part.size[1], left, top, source)
    return sheet, placed


def _number(v):
    return "%d" % v if v == int(v) else "%g" % v


def plist_text(texture_name, size, placed):
    """The atlas description: a "frames" dict and a "metadata" dict (format 2)."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<plist version="1.0">', "<dict>", "    <key>frames</key>", "    <dict>"]
    for name in sorted(placed):
        p = placed[name]
        ox, oy = p.offset()
        out += ["        <key>%s</key>" % escape(name), "        <dict>",
                "            <key>frame</key>",
                "            <string>{{%d,%d},{%d,%d}}</string>" % (p.x, p.y, p.w, p.h),
                "            <key>offset</key>",
                "            <string>{%s,%s}</string>" % (_number(ox), _number(oy)),
                "            <key>rotated</key>", "            <false/>",
                "            <key>sourceColorRect</key>",
                "            <string>{{%d,%d},{%d,%d}}</string>" % (p.left, p.top, p.w, p.h),
                "            <key>sourceSize</key>", "            <string>{%d,%d}</string>" % p.source,
                "        </dict>"]
    out += ["    </dict>", "    <key>metadata</key>", "    <dict>",
            "        <key>format</key>", "        <integer>2</integer>",
            "        <key>size</key>", "        <string>{%d,%d}</string>" % size,
            "        <key>textureFileName</key>", "        <string>%s</string>" % escape(texture_name),
            "    </dict>", "</dict>", "</plist>", ""]
    return "\n".join(out)


def _numbers(text):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", text)]


def read_sheet(plist_path):
    """{frame name: picture at its original size} from a written sheet, trimmed frames put back
    where they sat (rotated frames are not written by pack, so they are not read)."""
    text = open(plist_path, encoding="utf-8").read()
    sheet = Image.open(os.path.splitext(plist_path)[0] + ".png").convert("RGBA")
    frames = {}
    for name, body in re.findall(r"<key>([^<]+\.png)</key>\s*<dict>(.*?)</dict>", text, re.S):
        def field(key):
            found = re.search(r"<key>%s</key>\s*<string>([^<]+)" % key, body)
            return _numbers(found.group(1)) if found else None
        x, y, w, h = (int(v) for v in field("frame"))
        part = sheet.crop((x, y, x + w, y + h))
        left, top = (int(v) for v in (field("sourceColorRect") or [0, 0])[:2])
        source = tuple(int(v) for v in (field("sourceSize") or [w, h]))
        if source == (w, h):
            frames[name] = part
        else:
            whole = Image.new("RGBA", source, (0, 0, 0, 0))
            whole.paste(part, (left, top))
            frames[name] = whole
    return frames


def string_plist(pairs):
    """A plist dictionary of string keys to string values, keys in the given order."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<plist version="1.0">', "<dict>"]
    for k, v in pairs:
        out += ["    <key>%s</key>" % escape(k), "    <string>%s</string>" % escape(v)]
    out += ["</dict>", "</plist>", ""]
    return "\n".join(out)


def save_png(img, path):
    """PNG without time or text chunks, so reruns write identical bytes."""
    img.save(path, format="PNG", optimize=True)
