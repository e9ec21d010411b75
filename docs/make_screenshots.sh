#!/usr/bin/env bash
# Remakes the README's screenshots (docs/menu.png, docs/selector.png, docs/game1.png) with the build's
# own zorvant, headless; run it after the art changes: docs/make_screenshots.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
zorvant=$build/app/zorvant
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
# Game 6 a second after the first fire: the left wall burns, the bot has taken the heroes out of it.
shot game6 --start game6 --autoplay --frames 560
echo "wrote $here/menu.png $here/selector.png $here/game1.png $here/game6.png"
