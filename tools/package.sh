#!/usr/bin/env bash
# Builds the Debian packages of the game from this tree: tools/package.sh [BUILD_DIR] (default build/,
# configured with the default preset when it is not there yet). Writes zorvant_VERSION_ARCH.deb (the
# executable, menu entry, icons, metadata, manual page) and zorvant-data_VERSION_all.deb (pictures,
# sounds, fonts) into BUILD_DIR/packages/ and prints their paths. Needs dpkg-dev for dpkg-shlibdeps.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build}")
if [ ! -f "$build/CMakeCache.txt" ]; then
  if [ "$build" != "$PWD/build" ]; then
    echo "package.sh: $build is no configured build tree" >&2
    exit 2
  fi
  # a fresh clone: what play needs is all the package needs (build-essential brings dpkg-dev)
  tools/install-deps.sh play
  cmake --preset default -DZORVANT_TESTS=OFF -DZORVANT_BENCH=OFF >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target zorvant zorvant_icons zorvant_screenshots

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
released=$(sed -n 's/^set(ZORVANT_RELEASE_DATE "\(.*\)")$/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
maintainer=${ZORVANT_MAINTAINER:-"Zorvant maintainers <maintainers@users.noreply.c-seed-9bebd792.example>"}
out=$build/packages
rm -rf "$out"
mkdir -p "$out"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
umask 022
install=$work/install
DESTDIR=$install cmake --install "$build" --prefix /usr >/dev/null
# what dh_strip leaves: no debug symbols, no compiler notes
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$install/usr/games/zorvant"
gzip -9n "$install/usr/share/man/man6/zorvant.6"

# The data is the same on every architecture: a package of its own, so that mirrors keep one copy.
mkdir -p "$work/zorvant-data/usr/share/games" "$work/zorvant"
mv "$install/usr/share/games/zorvant" "$work/zorvant-data/usr/share/games/"
rmdir "$install/usr/share/games"
mv "$install/usr" "$work/zorvant/"
fonts=$work/zorvant-data/usr/share/games/zorvant/fonts

copyright() {  # the copyright file of either package
  cat <<'TEXT'
Zorvant

The game, its engine, and its pictures, sprite sheets and sounds (drawn and composed by the build's
asset generator): Copyright the Zorvant developers.

The two fonts in /usr/share/games/zorvant/fonts (package zorvant-data) are made from Debian font
packages:
 - hylxtj.ttf is the first face of the WenQuanYi Micro Hei collection (fonts-wqy-microhei), saved
   on its own;
 - hkhbt.ttf is AR PL KaitiM GB (fonts-arphic-gkai00mp) with its ASCII and Latin letters taken from
   DejaVu Sans Condensed (fonts-dejavu-core), renamed "Zorvant Kai" as the Bitstream Vera licence asks.
Their copyright files follow, as Debian ships them.
TEXT
  for licence in wqy-microhei arphic-gkai00mp dejavu; do
    printf '\n==> %s <==\n\n' "$licence"
    cat "$fonts/LICENSE-$licence.txt"
  done
}
copyright >"$work/copyright"
# the copyright file carries them; the game needs only the fonts
rm "$fonts"/LICENSE-*.txt

# package NAME ARCHITECTURE DEPENDS DESCRIPTION (first line, then the long text)
package() {
  local name=$1 architecture=$2 depends=$3 description=$4 root=$work/$1
  local doc=$root/usr/share/doc/$name
  mkdir -p "$doc" "$root/DEBIAN"
  cp "$work/copyright" "$doc/copyright"
  printf '%s (%s) unstable; urgency=medium\n\n  * Built from the source tree.\n\n -- %s  %s\n' \
    "$name" "$version" "$maintainer" "$(date -u -R -d "$released 12:00")" | gzip -9n >"$doc/changelog.gz"
  if [ -f "tools/lintian/$name" ]; then
    mkdir -p "$root/usr/share/lintian/overrides"
    grep -v '^#' "tools/lintian/$name" >"$root/usr/share/lintian/overrides/$name"
  fi
  {
    echo "Package: $name"
    echo "Version: $version"
    echo "Architecture: $architecture"
    echo "Maintainer: $maintainer"
    echo "Installed-Size: $(du -sk "$root/usr" | cut -f1)"
    [ -z "$depends" ] || echo "Depends: $depends"
    echo "Section: games"
    echo "Priority: optional"
    [ "$architecture" = all ] && echo "Multi-Arch: foreign"
    echo "Description: $description"
    cat
  } >"$root/DEBIAN/control"
  (cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum >DEBIAN/md5sums)
  chmod -R u=rwX,go=rX "$root"
  dpkg-deb --root-owner-group -Zxz -z1 --build "$root" "$out/${name}_${version}_$architecture.deb" >/dev/null
  echo "$out/${name}_${version}_$architecture.deb"
}

package zorvant-data all "" "short touch mini-games around the hero ZIB (data)" <<'TEXT'
 The pictures, sprite sheets, sounds and fonts of Zorvant, at the standard and
 the hd scale.
TEXT

# The libraries the executable links, as Debian package dependencies.
mkdir -p "$work/debian"
printf 'Source: zorvant\n\nPackage: zorvant\nArchitecture: any\n' >"$work/debian/control"
libraries=$(cd "$work" && dpkg-shlibdeps -O -e"$work/zorvant/usr/games/zorvant" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
rm -r "$work/debian"
package zorvant "$arch" "$libraries, zorvant-data (= $version)" \
  "short touch mini-games around the hero ZIB" <<'TEXT'
 A casual game of short mini-games played around one hero, ZIB: dodge
 the chicks thrown at him, throw through sliding doors, shield three girls,
 hit the child in the bath, throw at Y, pull little heroes out of the fire
 and tap away what three hands throw. A win pays gold coins, records a best
 score and opens the next game; gold buys skills and thrown items in the shop.
 .
 The mouse stands for the finger, Escape is the back key and F11 toggles
 full screen.
TEXT
