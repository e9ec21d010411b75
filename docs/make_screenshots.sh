#!/usr/bin/env bash
# Remakes the README's screenshots (docs/menu.png, docs/selector.png, docs/game1..6.png) and the contact
# sheets of every scene and dialog in both languages (docs/contact_standard.png at 480 x 320,
# docs/contact_hd.png at 960 x 640) with the build's own zorvant, headless; run it after the art
# changes: docs/make_screenshots.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
zorvant=$build/app/zorvant
python=${PYTHON:-/usr/bin/python3}
# Headless runs keep their save in memory: every picture starts from a first start.
shot() {  # NAME, then extra options
    local name=$1
    shift
    "$zorvant" --headless --lang en --seed 7 --screenshot "$here/$name.png" "$@"
}
shot menu --start menu --frames 100
shot selector --start selector --frames 100
# The bot dismisses the teaching hint and plays, so the picture shows a round under way.
shot game1 --start game1 --autoplay --frames 400
shot game2 --start game2 --autoplay --frames 500
shot game3 --start game3 --autoplay --frames 500
shot game4 --start game4 --autoplay --frames 1500
shot game5 --start game5 --autoplay --frames 1200
# Game 6 a second after the first fire: the left wall burns, the bot has taken the heroes out of it.
shot game6 --start game6 --autoplay --frames 560
# Game 7 with items in the air and their circles lit.
shot game7 --start game7 --autoplay --frames 420
echo "wrote $here/menu.png $here/selector.png $here/game1..7.png"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One picture of the contact sheets: NAME, the scene to start ("-" for the launch), the script's
# lines before its screenshot, then extra options. Uses $size, $lang and $out.
frame() {
    local name=$1 start=$2 lines=$3
    shift 3
    local script=$work/$name.txt
    printf '%b\nscreenshot %s\nquit\n' "$lines" "$out/$name.png" >"$script"
    local options=(--headless --lang "$lang" --seed 7 --window "$size" --script "$script" --frames 20000)
    [ "$start" = - ] || options+=(--start "$start")
    "$zorvant" "${options[@]}" "$@" >/dev/null
    echo "$name" >>"$out/order"
}

# Free gold taps (5 each) until both skills can be bought, then the two buys: a save with skills.
free_gold="wait 0.6$(printf '\\ntap 150 293\\nwait 0.04%.0s' $(seq 90))"
buy_skills="$free_gold\\ntap 130 80\\nwait 0.5\\ntap 400 260\\nwait 0.5\\ntap 240 80\\nwait 0.5\\ntap 400 260\\nwait 0.5"

for size in 480x320 960x640; do
    for lang in en zh; do
        out=$work/$size/$lang
        mkdir -p "$out"
        save=$work/skills-$size-$lang.db
        frame launch - "frames 12"
        frame menu menu "wait 2"
        frame exit_question menu "wait 1.5\\nback\\nwait 0.5"
        frame selector selector "wait 2"
        frame selector_page2 selector "wait 0.6\\nswipe 400 170 200 170 0.2\\nwait 1.2"
        frame shop shop "wait 1.5"
        frame shop_page2 shop "wait 0.6\\nswipe 400 170 200 170 0.2\\nwait 1.2"
        frame shop_no_gold shop "wait 1\\ntap 130 80\\nwait 0.5"
        frame shop_bought shop "$buy_skills\\ntap 350 80\\nwait 0.5" --save "$save"
        frame more more "wait 1.5"
        frame review review "wait 1.5"
        frame game1_hint game1 "wait 1"
        frame game1_skills game1 "wait 8" --autoplay --save "$save"
        frame game1_pause game1 "wait 8\\ntap 30 30\\nwait 0.5" --autoplay --save "$save"
        frame game1_win game1 "wait 40" --autoplay
        frame game1_fail game1 "wait 0.5\\ntap 240 160\\nwait 160"
        # The other games, as they are built: a round under way.
        for game in 2 3 4 5 6 7; do
            if "$zorvant" --headless --start "game$game" --frames 1 >/dev/null 2>&1; then
                frame "game$game" "game$game" "wait 8" --autoplay
            fi
        done
        frame demo demo "wait 1"
        frame demo_confirm demo "wait 0.6\\ntap 55 272\\nwait 0.5"
        frame demo_hint demo "wait 0.6\\ntap 240 272\\nwait 0.8"
        frame demo_waiting demo "wait 0.6\\ntap 330 272\\nwait 0.5"
        frame demo_share demo "wait 0.6\\ntap 425 272\\nwait 0.5"
    done
done

"$python" - "$work" "$here" "$build/assets/fonts/hylxtj.ttf" <<'EOF'
# Lays the pictures out two scenes a row, each in English then Chinese, with its name under it.
import os
import sys

from PIL import Image, ImageDraw, ImageFont

work, docs, font_path = sys.argv[1:4]
font = ImageFont.truetype(font_path, 15)
TILE_W, TILE_H, CAPTION, GAP = 480, 320, 24, 8
for size, sheet in (("480x320", "contact_standard.png"), ("960x640", "contact_hd.png")):
    with open(os.path.join(work, size, "en", "order")) as f:
        names = f.read().split()
    cells = [(name, lang) for name in names for lang in ("en", "zh")]
    columns = 4
    rows = (len(cells) + columns - 1) // columns
    im = Image.new("RGB", (GAP + columns * (TILE_W + GAP), 40 + rows * (TILE_H + CAPTION + GAP)), (236, 238, 242))
    d = ImageDraw.Draw(im)
    title = "Every scene and dialog at %s (%s), English and Chinese" % (
        size, "hd art, shown at half size" if size == "960x640" else "standard art")
    d.text((GAP, 10), title, font=font, fill=(30, 30, 60))
    for k, (name, lang) in enumerate(cells):
        x, y = GAP + (k % columns) * (TILE_W + GAP), 40 + (k // columns) * (TILE_H + CAPTION + GAP)
        picture = Image.open(os.path.join(work, size, lang, name + ".png")).convert("RGB")
        if picture.size != (TILE_W, TILE_H):
            picture = picture.resize((TILE_W, TILE_H), Image.LANCZOS)
        im.paste(picture, (x, y))
        d.text((x + 2, y + TILE_H + 3), "%s  (%s)" % (name, lang), font=font, fill=(20, 20, 20))
    # A palette keeps the sheet small; it is for looking at, not for measuring.
    im.quantize(colors=256, method=Image.MEDIANCUT, dither=Image.NONE).save(os.path.join(docs, sheet), optimize=True)
    print("wrote %s" % os.path.join(docs, sheet))
EOF
