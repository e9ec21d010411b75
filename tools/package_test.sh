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
fail() {
  echo "package test: $*" >&2
  exit 1
}
debs=$(tools/package.sh build | grep '\.deb$')
mapfile -t debs <<<"$debs"
[ ${#debs[@]} -eq 2 ] || fail "tools/package.sh made ${#debs[@]} packages, not 2"
lintian --fail-on error,warning "${debs[@]}"

work=$(mktemp -d)
# a failed check leaves nothing installed either
trap 'run_as_root dpkg --purge zorvant zorvant-data >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
for deb in "${debs[@]}"; do dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|p'; done |
  grep -v '/$' >"$work/files"
run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --reinstall --no-install-recommends "${debs[@]}" \
  >/dev/null

# The installed game finds nothing but /usr/share/games/zorvant: no override, no build tree beside it.
printf 'wait 40\nscreenshot %s\ndump %s\nquit\n' "$work/round.png" "$work/round.json" >"$work/round.txt"
(cd / && env -u ZORVANT_ASSETS HOME="$work" /usr/games/zorvant --headless --lang en --seed 7 \
  --start game1 --autoplay --save "$work/save.db" --script "$work/round.txt" 2>"$work/err.txt")
[ ! -s "$work/err.txt" ] || fail "the installed game reported: $(cat "$work/err.txt")"
# the bot won the round: the tally shows its score, and the picture is a whole hd frame
grep -q '"Score :  [1-9]' "$work/round.json" || fail "no won round in the installed game's dump"
grep -q '"directory" : "hd"' "$work/round.json" || fail "the installed game did not use the hd pictures"
/usr/bin/python3 -c 'import sys; from PIL import Image; assert Image.open(sys.argv[1]).size == (960, 640)' \
  "$work/round.png" || fail "the installed game's screenshot is no 960 x 640 picture"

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
[ "$left" -eq 0 ] || fail "files are left after the removal"
[ ! -e /usr/share/games/zorvant ] || fail "/usr/share/games/zorvant is left after the removal"
echo "package test: $(wc -l <"$work/files") files installed, played and removed"
