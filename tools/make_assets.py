"""Regenerates every picture, sheet, font, text, shader and sound the art pipeline owns.

Run through tools/make_assets.sh. Options: --no-sounds (skip the slow audio synthesis),
--check (only verify the manifest against the committed assets).
"""

import os
import shutil
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "art"))
sys.path.insert(0, os.path.join(ROOT, "tools"))

from PIL import Image  # noqa: E402

import atlas  # noqa: E402
import contact  # noqa: E402
import fonts  # noqa: E402

ASSETS = os.path.join(ROOT, "assets")
MANIFEST = os.path.join(ROOT, "tools", "asset_manifest.txt")


def build_sheets():
    import battle
    import common
    import menus
    import texts

    cm = common.frames()

    def with_common(sheet, own, *sets):
        # A page sheet carries copies of the common frames it uses; a page drawing its own
        # frame under a common name would show one picture or the other by load order.
        clash = sorted(set(own) & set(cm))
        if clash:
            raise SystemExit("%s draws its own %s, a name of the common sheet" % (sheet, clash))
        return {**own, **{n: cm[n] for s in sets for n in s}}

    sheets = {
        "tpCommon": cm,
        "tpMainScene": with_common("tpMainScene", menus.frames_main()),
        "tpSelectScene": with_common("tpSelectScene", menus.frames_select()),
        "tpPlayScene": with_common("tpPlayScene", battle.frames_play(), common.DIALOG_SET,
                                   common.SETTINGS_SET),
        "tpPropsEffects": with_common("tpPropsEffects", battle.frames_props()),
        "tpInventoryScene": with_common("tpInventoryScene", menus.frames_inventory(),
                                        common.DIALOG_SET, common.MONEY_SET),
        "tpStoreScene": with_common("tpStoreScene", menus.frames_store(), common.DIALOG_SET,
                                    common.MONEY_SET, common.SCROLL_SET),
        "tpLeaderboard": with_common("tpLeaderboard", menus.frames_leaderboard(),
                                     common.DIALOG_SET, common.COMBO_SET, common.SCROLL_SET),
        "tpLanEn": texts.language_frames(0),
        "tpLanCn": texts.language_frames(1),
    }
    # Sheets drawn by plain sprites alone store their frames trimmed to the visible part; the
    # others hold nine-slice panels, which are stretched by their stored size.
    trimmed = {"tpPropsEffects"}
    packed = {}
    for name, frames in sheets.items():
        items = sorted(frames.items())
        sheet, placed = atlas.pack(items, trim=name in trimmed)
        atlas.save_png(sheet, os.path.join(ASSETS, name + ".png"))
        with open(os.path.join(ASSETS, name + ".plist"), "w", encoding="utf-8", newline="\n") as fh:
            fh.write(atlas.plist_text(name + ".png", sheet.size, placed))
        packed[name] = (sheet.size, dict(items))
        print("  %-18s %3d frames  %dx%d" % (name, len(items), sheet.size[0], sheet.size[1]))
    return packed


def build_pictures():
    import battle
    import common
    import helps
    import particles
    import scenery

    pics = {
        "bw_splash_logo.png": scenery.splash_logo(),
        "tx_blank_100.png": Image.new("RGBA", (100, 100), (255, 255, 255, 255)),
        "rc_bg_sky01_half.png": scenery.selector_background(),
        "sbg_cloud_1_0.png": scenery.cloud().final(),
        # the toast board stretches this one from its own file, not from a sheet
        "cm_toast_box_bg01.png": common.toast_box().final(),
        # stretched over the whole window by the battle when the player is hurt
        "ps_hurt_edges.png": battle.hurt_edges(),
    }
    pics.update(helps.frames())
    # The desktop's launcher icons (installed into the hicolor theme) and the window icon.
    for size in scenery.APP_ICON_SIZES:
        pics["icons/meadow-archer-%d.png" % size] = scenery.app_icon(size)
    pics.update({"particles/" + n: draw() for n, draw in particles.PICTURES.items()})
    for name, img in pics.items():
        path = os.path.join(ASSETS, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        atlas.save_png(img, path)
    return pics


def build_particles():
    import particles

    out = os.path.join(ASSETS, "particles")
    os.makedirs(out, exist_ok=True)
    for name, definition in particles.DEFINITIONS.items():
        with open(os.path.join(out, name + ".plist"), "w", encoding="utf-8", newline="\n") as fh:
            fh.write(particles.plist_text(definition))


def build_texts():
    import texts

    for suffix, col in (("", 1), ("_cn", 2)):
        for table, rows in (("Rc", texts.RC), ("St", texts.ST)):
            with open(os.path.join(ASSETS, "%s%s.plist" % (table, suffix)), "w", encoding="utf-8",
                      newline="\n") as fh:
                fh.write(atlas.string_plist([(r[0], r[col]) for r in rows]))


def build_fonts():
    import style
    import texts

    chars = fonts.collect_chars(texts.all_strings(), ASSETS)
    # drop stale extra pages of a previous, larger run
    for n in os.listdir(ASSETS):
        if n.startswith("fntHK28_01_") and n.endswith(".png"):
            os.remove(os.path.join(ASSETS, n))
    pages = fonts.make_bmfont(ASSETS, "fntHK28_01", chars)
    print("  fntHK28_01.fnt    %d characters on %d page(s)" % (len(chars), len(pages)))
    white, cream = (255, 255, 255, 255), (0xEE, 0xD9, 0xAE, 255)
    fonts.make_digit_atlas(os.path.join(ASSETS, "numFnt18x24.png"), 20, 24, white, None)
    fonts.make_digit_atlas(os.path.join(ASSETS, "numFnt30x36.png"), 30, 36, white, cream, percent=True)
    fonts.make_digit_atlas(os.path.join(ASSETS, "numFnt30x38.png"), 30, 38, white, cream)
    fonts.make_digit_atlas(os.path.join(ASSETS, "numFnt40x48.png"), 40, 48, style.rgba(style.GOLD),
                           style.rgba((0xF0, 0x8A, 0x3A)))
    os.makedirs(os.path.join(ASSETS, "fonts"), exist_ok=True)
    shutil.copyfile("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                    os.path.join(ASSETS, "fonts", "arial.ttf"))
    # The name dialog's field shows whatever the player types, Chinese and Japanese included.
    shutil.copyfile(fonts.CJK, os.path.join(ASSETS, "fonts", "wqy-microhei.ttc"))


def build_shaders():
    src = os.path.join(ROOT, "art", "shaders")
    dst = os.path.join(ASSETS, "shaders")
    os.makedirs(dst, exist_ok=True)
    for n in ("blend_color.vsh", "blend_color.fsh"):
        shutil.copyfile(os.path.join(src, n), os.path.join(dst, n))


def build_sounds():
    import sounds

    sounds.make_all(os.path.join(ASSETS, "sounds"))


def read_manifest():
    entries = []
    with open(MANIFEST, encoding="utf-8") as fh:
        for line in fh:
            line = line.strip()
            if line and not line.startswith("#"):
                entries.append(line)
    return entries


def check_manifest():
    import re

    missing = []
    frames_of = {}
    for e in read_manifest():
        if ".plist:" in e:
            sheet, frame = e.split(":", 1)
            if sheet not in frames_of:
                path = os.path.join(ASSETS, sheet)
                txt = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
                frames_of[sheet] = set(re.findall(r"<key>([^<]+\.png)</key>", txt))
            if frame not in frames_of[sheet]:
                missing.append(e)
        elif not os.path.exists(os.path.join(ASSETS, e)):
            missing.append(e)
    return missing


# What the tools draw with; all from Debian packages (see tools/README.md).
NEEDED = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf": "fonts-dejavu-core",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc": "fonts-wqy-microhei",
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf": "fonts-comfortaa",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf": "fonts-liberation2",
}


def missing_packages():
    return sorted({pkg for path, pkg in NEEDED.items() if not os.path.exists(path)})


def main(argv):
    if "--check" not in argv and missing_packages():
        print("install first: apt-get install " + " ".join(missing_packages()))
        return 2
    if "--check" not in argv:
        print("sheets")
        packed = build_sheets()
        print("pictures")
        pics = build_pictures()
        print("particles")
        build_particles()
        print("texts, fonts, shaders")
        build_texts()
        build_fonts()
        build_shaders()
        if "--no-sounds" not in argv:
            print("sounds")
            build_sounds()
        print("contact sheet")
        contact.write(os.path.join(ROOT, "docs", "art", "contact-sheet.png"), packed, pics, ASSETS)
    missing = check_manifest()
    for m in missing:
        print("missing: " + m)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
