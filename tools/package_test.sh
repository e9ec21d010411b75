#!/usr/bin/env bash
# The package check of CI: tools/package_test.sh [--built] [BUILD_DIR]. Builds the Debian packages
# (tools/package.sh in BUILD_DIR, default build-package/; CI gives its default tree, built with the same
# flags; --built: the packages tools/package.sh made there before are the ones checked), lints them
# (lintian --pedantic, every tag shown fails), builds them again from a clone of the commit in another
# folder and requires the same bytes, installs them with dpkg into a throwaway root that knows this
# system's packages (so their dependencies are checked, and a zorvant installed here stays as it is),
# checks the hardening of the installed executable, plays a round of game 1 and takes a screenshot with
# the installed game and its data, validates the menu entry and the AppStream metadata, then removes
# the packages and requires that none of their files is left.
set -euo pipefail
cd "$(dirname "$0")/.."
fail() {
  echo "package test: $*" >&2
  exit 1
}
started=$SECONDS
built_before=0
[ "${1:-}" = --built ] && { built_before=1; shift; }
tree=$(realpath -m "${1:-build-package}")
if [ "$built_before" -eq 1 ]; then
  debs=$(find "$tree/packages" -name '*.deb' | LC_ALL=C sort)
else
  debs=$(tools/package.sh "$tree" | grep '\.deb$')
fi
mapfile -t debs <<<"$debs"
[ ${#debs[@]} -eq 2 ] || fail "tools/package.sh made ${#debs[@]} packages, not 2"
built=$SECONDS
lintian --pedantic -I -E --fail-on error,warning,info,pedantic,experimental "${debs[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same commit built in another folder gives the same packages, byte for byte (its tree at the same
# place in it, as a new one: without the tests).
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "package test: the tree has changes that are not committed; the second build is left out" >&2
else
  git clone --quiet --no-local --no-checkout . "$work/elsewhere"
  git -C "$work/elsewhere" checkout --quiet --detach "$(git rev-parse HEAD)"
  again=$("$work/elsewhere/tools/package.sh" "$work/elsewhere/$(realpath -m --relative-to=. "$tree")" \
    2>"$work/elsewhere.txt" | grep '\.deb$') ||
    fail "the second build failed: $(tail -n 20 "$work/elsewhere.txt")"
  for deb in "${debs[@]}"; do
    other=$(grep -F "/$(basename "$deb")" <<<"$again") || fail "the second build made no $(basename "$deb")"
    cmp "$deb" "$other" || fail "$(basename "$deb") differs when built in another folder"
  done
  rm -rf "$work/elsewhere"
fi
twice=$SECONDS

# A root of its own with this system's package database: dpkg checks the dependencies against what is
# installed here, and the installed game runs on this system's libraries and fonts.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/usr/share"
cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
touch "$root/var/lib/dpkg/available"
dpkg-query -W -f='${binary:Package}\n' | while read -r known; do : >"$root/var/lib/dpkg/info/$known.list"; done
ln -s /usr/share/fonts "$root/usr/share/fonts"
dpkg --root="$root" --log=/dev/null -i "${debs[@]}" >/dev/null
for deb in "${debs[@]}"; do dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|p'; done |
  grep -v '/$' >"$work/files"

hardening-check --quiet --nocfprotection "$root/usr/games/zorvant" ||
  fail "the installed executable lacks Debian's hardening (Debian 12's start files carry no CET mark, so control-flow protection is not asked for)"
# The version of the package is the one the game says it is.
version=$(dpkg-deb -f "${debs[0]}" Version)
[ "$("$root/usr/games/zorvant" --version)" = "zorvant $version" ] || fail "zorvant --version does not say $version"

# The installed game finds nothing but its own data: no override, no build tree beside it.
printf 'wait 40\nscreenshot %s\ndump %s\nquit\n' "$work/round.png" "$work/round.json" >"$work/round.txt"
(cd / && env -u ZORVANT_ASSETS HOME="$work" "$root/usr/games/zorvant" --headless --lang en --seed 7 \
  --start game1 --autoplay --save "$work/save.db" --script "$work/round.txt" 2>"$work/err.txt")
[ ! -s "$work/err.txt" ] || fail "the installed game reported: $(cat "$work/err.txt")"
# the bot won the round: the tally shows its score, and the picture is a whole hd frame
grep -q '"Score :  [1-9]' "$work/round.json" || fail "no won round in the installed game's dump"
grep -q '"directory" : "hd"' "$work/round.json" || fail "the installed game did not use the hd pictures"
/usr/bin/python3 -c 'import sys; from PIL import Image; assert Image.open(sys.argv[1]).size == (960, 640)' \
  "$work/round.png" || fail "the installed game's screenshot is no 960 x 640 picture"

desktop=$root/usr/share/applications/com.quillmore.game.zorvant.desktop
desktop-file-validate "$desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/com.quillmore.game.zorvant.metainfo.xml"

# (the link to the system's fonts keeps /usr/share, which dpkg says)
dpkg --root="$root" --log=/dev/null --purge zorvant zorvant-data >/dev/null 2>&1
left=0
while read -r file; do
  if [ -e "$root$file" ] || [ -L "$root$file" ]; then
    echo "package test: $file is left after the removal" >&2
    left=1
  fi
done <"$work/files"
[ "$left" -eq 0 ] || fail "files are left after the removal"
[ ! -e "$root/usr/share/games/zorvant" ] || fail "/usr/share/games/zorvant is left after the removal"
echo "package test: $(wc -l <"$work/files") files installed, played and removed; packages built in" \
  "$((built - started)) s, again elsewhere in $((twice - built)) s, checked in $((SECONDS - twice)) s"
