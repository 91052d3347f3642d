#!/usr/bin/env bash
# Regenerates the README's screenshots from the built game, drawn offscreen at the default
# 540 x 960 window: the splash, the main menu, the stage selector, a battle in progress
# and the result of a won stage; then how a battle answers the player (head shots in English
# and Chinese, a body hit, a fall, coins and an item flying to the HUD, the player hurt, a
# shield hit, free shoot's live score) and the settings with their motion toggle.
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/bin/meadow-archer
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

"$game" --fast --seed 3 --save-dir "$work/menu" --frames 160 \
    --screenshot 30:"$out/splash.png" --screenshot 150:"$out/main-menu.png"

# A tap on "Story" once the main menu is up.
cat >"$work/story.txt" <<'REC'
# meadow-archer input record v1
# frame_size 540 960
100 touch_began 0 270 655
103 touch_ended 0 270 655
REC
"$game" --fast --seed 3 --save-dir "$work/stages" --frames 200 --replay "$work/story.txt" \
    --screenshot 190:"$out/stage-selector.png"

"$game" --fast --seed 7 --save-dir "$work/battle" --start stage:3 --autoplay --frames 1300 \
    --screenshot 1000:"$out/battle.png"
# The stage result: record an autoplayed stage 0, cut the record where the stage is won so the
# page stays up, and replay it without the automatic player.
"$game" --fast --seed 7 --save-dir "$work/auto" --start stage:0 --autoplay --frames 4700 \
    --record "$work/auto.txt" --report "$work/auto.json"
cleared_at=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["battles"][-1]["frames"])' \
    "$work/auto.json")
awk -v end="$((cleared_at + 10))" '/^#/ || $1 < end' "$work/auto.txt" >"$work/cut.txt"
"$game" --fast --seed 7 --save-dir "$work/result" --start stage:0 --replay "$work/cut.txt" \
    --frames $((cleared_at + 320)) --screenshot $((cleared_at + 300)):"$out/stage-result.png"
# The battle's effects: frames of the autoplayed stage 3 (seed 7) and of a free run, each a
# few frames after the event (docs/battle-feel.md).
"$game" --fast --seed 7 --save-dir "$work/feel" --start stage:3 --autoplay --frames 2880 \
    --screenshot 612:"$out/feel-body-hit.png" --screenshot 1334:"$out/feel-head-shot.png" \
    --screenshot 2131:"$out/feel-fall-coins.png" --screenshot 2484:"$out/feel-hurt.png" \
    --screenshot 2868:"$out/feel-item.png"
LANG=zh_CN.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE= "$game" --fast --seed 7 --save-dir "$work/feel_cn" --start stage:3 --autoplay \
    --frames 1340 --screenshot 1334:"$out/feel-head-shot-cn.png"
"$game" --fast --seed 7 --save-dir "$work/free" --start free --autoplay --frames 2530 \
    --screenshot 2519:"$out/feel-shield-score.png"
# The settings dialog: a tap on the gear once the main menu is up.
cat >"$work/settings.txt" <<'REC'
# meadow-archer input record v1
# frame_size 540 960
100 touch_began 0 67 873
103 touch_ended 0 67 873
REC
"$game" --fast --seed 3 --save-dir "$work/settings" --frames 150 --replay "$work/settings.txt" \
    --screenshot 140:"$out/settings.png"
echo "screenshots written to $out"
