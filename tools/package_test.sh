#!/usr/bin/env bash
# The package check of CI: builds the Debian packages from the default build tree (tools/package.sh),
# lints them, installs them with apt, plays a round of game 1 and takes a screenshot with the installed
# game and its data from /usr/share, validates the menu entry and the AppStream metadata, then removes
# the packages and requires that none of their files is left.
set -euo pipefail
cd "$(dirname "$0")/.."
run_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
mapfile -t debs < <(tools/package.sh build | grep '\.deb$')
lintian --fail-on error,warning "${debs[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for deb in "${debs[@]}"; do dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|p'; done |
  grep -v '/$' >"$work/files"
run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${debs[@]}" >/dev/null

# The installed game finds nothing but /usr/share/games/zorvant: no override, no build tree beside it.
printf 'wait 40\nscreenshot %s\ndump %s\nquit\n' "$work/round.png" "$work/round.json" >"$work/round.txt"
(cd / && env -u ZORVANT_ASSETS HOME="$work" /usr/games/zorvant --headless --lang en --seed 7 \
  --start game1 --autoplay --save "$work/save.db" --script "$work/round.txt" 2>"$work/err.txt")
if [ -s "$work/err.txt" ]; then
  echo "package test: the installed game reported:" >&2
  cat "$work/err.txt" >&2
  exit 1
fi
# the bot won the round: the tally shows its score, and the picture is a whole hd frame
grep -q '"Score :  [1-9]' "$work/round.json"
grep -q '"directory" : "hd"' "$work/round.json"
/usr/bin/python3 -c 'import sys; from PIL import Image; im = Image.open(sys.argv[1]); assert im.size == (960, 640), im.size' \
  "$work/round.png"

desktop-file-validate /usr/share/applications/com.quillmore.game.zorvant.desktop
appstreamcli validate --no-net --pedantic /usr/share/metainfo/com.quillmore.game.zorvant.metainfo.xml

run_as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y zorvant zorvant-data >/dev/null
left=0
while read -r file; do
  if [ -e "$file" ]; then
    echo "package test: $file is left after the removal" >&2
    left=1
  fi
done <"$work/files"
[ "$left" -eq 0 ]
echo "package test: $(wc -l <"$work/files") files installed, played and removed"
