"""Pictures of the two battle tutorials (loaded as files, texts per language)."""

import math

from style import (BERRY, CREAM, CREAM_DARK, GOLD, GOLD_DARK, INK, SKIN_TONE, WHITE, WOOD, Layer,
                   lighter, outlined, word_art)
from battle import aim_piece, wheel_ball, wheel_plant


def hand(w=100, h=130):
    """A pointing hand whose fingertip is at the top, 20 % across: the tutorial anchors it there."""
    L = Layer(w, h)
    fx = w * 0.2
    # index finger up at the left, the fist to its right
    L.rrect(fx - 11, 4, 22, 70, 11, SKIN_TONE)
    L.rrect(fx - 6, 40, 72, 70, 26, SKIN_TONE)
    for k in range(3):
        L.rrect(fx + 14 + k * 17, 44 + k * 3, 18, 40, 9, lighter(SKIN_TONE, 0.15))
    L.rrect(fx - 14, 70, 30, 22, 10, SKIN_TONE)
    L.rrect(fx - 6, 104, 74, 22, 8, (0x5c, 0xb6, 0xe8))
    L.ellipse(fx - 6, 8, 12, 10, lighter(SKIN_TONE, 0.5))
    return outlined(L)


def pointer(w=86, h=70):
    """A fat berry arrow pointing right."""
    L = Layer(w, h)
    L.poly([(6, h / 2 - 14), (w * 0.55, h / 2 - 14), (w * 0.55, 6), (w - 6, h / 2), (w * 0.55, h - 6),
            (w * 0.55, h / 2 + 14), (6, h / 2 + 14)], BERRY)
    L.poly([(6, h / 2 - 14), (w * 0.55, h / 2 - 14), (w * 0.55, 6), (w - 6, h / 2), (8, h / 2)], lighter(BERRY, 0.25))
    return outlined(L)


def aim_mark_final(s=110):
    from PIL import Image
    piece = aim_piece(72).final()
    img = Image.new("RGBA", (s, s))
    offsets = ((0, 16), (-16, 0), (0, -16), (16, 0))
    for k in range(4):
        p = piece.rotate(-90 * k, resample=Image.BICUBIC)
        dx, dy = offsets[k]
        img.alpha_composite(p, ((s - 72) // 2 + dx, (s - 72) // 2 + dy))
    return img


def text_card(lines):
    """A cream speech card with the tutorial's instruction."""
    size = 30
    while True:  # the card must fit the 640-point screen with a margin
        texts = [word_art(t, size, WHITE, edge=INK, edge_w=3, shadow=False) for t in lines]
        if max(t.w for t in texts) <= 552 or size <= 18:
            break
        size -= 1
    w = int(max(t.w for t in texts) + 48)
    h = 36 + sum(t.h for t in texts) + 6 * (len(texts) - 1)
    L = Layer(w, h)
    L.rrect(3, 3, w - 6, h - 6, 22, CREAM_DARK)
    L.rrect(3, 3, w - 6, h - 10, 22, (0x5a, 0x44, 0x34, 235))
    card = outlined(L)
    y = 16
    for t in texts:
        card.paste(t, (w - t.w) / 2, y)
        y += t.h + 6
    return card.final()


# The last lines are for players on a keyboard: the battle takes keys as well as touches.
AIM_TEXT = {
    "": ["Touch and hold anywhere to draw the bow,", "drag to aim, let go to shoot!",
         "Keys: arrows aim, hold Space to draw."],
    "_cn": ["按住屏幕拉弓，拖动瞄准，", "松手放箭！", "键盘：方向键瞄准，按住空格拉弓"],
}
PROPS_TEXT = {
    "": ["Drag an item from the bag", "onto the field to use it!", "Keys: 1 to 9, top item first,",
         "use it at the aim mark."],
    "_cn": ["把道具从背包拖到战场上", "就能使用！", "键盘：数字键 1 到 9（从上往下）", "在准星处使用"],
}


def frames():
    f = {}
    f["helps/help_aim_wheel.png"] = wheel_plant(220).final()
    f["helps/help_aim_center.png"] = wheel_ball(80).final()
    f["helps/help_hand_img.png"] = hand().final()
    f["helps/help_aim_mark.png"] = aim_mark_final()
    f["helps/help_arrow01.png"] = pointer().final()
    for suffix in ("", "_cn"):
        f["helps/help_txt_aim_oprate%s.png" % suffix] = text_card(AIM_TEXT[suffix])
        f["helps/help_txt_use_props%s.png" % suffix] = text_card(PROPS_TEXT[suffix])
    return f
