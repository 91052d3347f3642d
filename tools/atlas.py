"""Sprite-sheet packing and the atlas property-list format the engine reads."""

from xml.sax.saxutils import escape

from PIL import Image

MAX_SIDE = 2048
PAD = 2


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


def pack(frames):
    """frames: list of (name, PIL image). Returns (sheet image, {name: (x, y, w, h)})."""
    sizes = [img.size for _, img in frames]
    best = None
    for width in (256, 512, 1024, 2048):
        pos, height = _shelf_pack(sizes, width)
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
    rects = {}
    for (name, img), (x, y) in zip(frames, pos):
        sheet.alpha_composite(img.convert("RGBA"), (x, y))
        rects[name] = (x, y, img.size[0], img.size[1])
    return sheet, rects


def plist_text(texture_name, size, rects):
    """The atlas description: a "frames" dict and a "metadata" dict (format 2)."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<plist version="1.0">', "<dict>", "    <key>frames</key>", "    <dict>"]
    for name in sorted(rects):
        x, y, w, h = rects[name]
        out += ["        <key>%s</key>" % escape(name), "        <dict>",
                "            <key>frame</key>", "            <string>{{%d,%d},{%d,%d}}</string>" % (x, y, w, h),
                "            <key>offset</key>", "            <string>{0,0}</string>",
                "            <key>rotated</key>", "            <false/>",
                "            <key>sourceColorRect</key>",
                "            <string>{{0,0},{%d,%d}}</string>" % (w, h),
                "            <key>sourceSize</key>", "            <string>{%d,%d}</string>" % (w, h),
                "        </dict>"]
    out += ["    </dict>", "    <key>metadata</key>", "    <dict>",
            "        <key>format</key>", "        <integer>2</integer>",
            "        <key>size</key>", "        <string>{%d,%d}</string>" % size,
            "        <key>textureFileName</key>", "        <string>%s</string>" % escape(texture_name),
            "    </dict>", "</dict>", "</plist>", ""]
    return "\n".join(out)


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
