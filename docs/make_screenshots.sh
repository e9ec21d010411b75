#!/usr/bin/env bash
# Remakes the README's screenshots (docs/menu.png, docs/selector.png, docs/game1.png, docs/game2.png, docs/game3.png) with the build's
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
shot game2 --start game2 --autoplay --frames 500
shot game3 --start game3 --autoplay --frames 500
echo "wrote $here/menu.png $here/selector.png $here/game1.png $here/game2.png $here/game3.png"
