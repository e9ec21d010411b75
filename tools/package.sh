#!/usr/bin/env bash
# Builds the Debian packages of the game from this tree: tools/package.sh [BUILD_DIR] (default
# build-package/, a tree that this script configures every run with the flags below; a new one leaves
# the tests and benchmarks out). tools/package.sh --cmake-flags prints those flags as cmake arguments, one
# a line: CI builds its default tree with them, tests and all, and packages that tree. Writes
# zorvant_VERSION_ARCH.deb (the executable, menu entry, icons, metadata, manual page) and
# zorvant-data_VERSION_all.deb (pictures, sounds, fonts) into BUILD_DIR/packages/ and prints their paths.
# The executable is built with Debian's hardening flags (dpkg-buildflags, hardening=+all) and the
# source folder mapped out of it, and every date is SOURCE_DATE_EPOCH (default: the release date in
# CMakeLists.txt), so two builds of one commit in two folders give the same bytes. VERSION is the
# build's (zorvant --version): the release's number on its tag, VERSION+gitDATE.HASH elsewhere.
# ZORVANT_PUBLISH_URL=ADDRESS puts the AppStream screenshots, published there, in the package.
set -euo pipefail
cd "$(dirname "$0")/.."
# what play needs is all the package needs (build-essential brings dpkg-dev)
tools/install-deps.sh play >&2
# The flags Debian builds its packages with (they map this folder to "." in what is compiled), and the
# stack-clash protection that hardening-check looks for and later releases add to them. The debug
# information is line tables only (-g1, not -g): the executable is stripped of it, and it is quicker built.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1" | sed 's/\(^\| \)-g\( \|$\)/\1-g1\2/'; }
protect=-fstack-clash-protection
configure=(-DCMAKE_BUILD_TYPE=None
  "-DCMAKE_C_FLAGS=$(flags CPPFLAGS) $(flags CFLAGS) $protect"
  "-DCMAKE_CXX_FLAGS=$(flags CPPFLAGS) $(flags CXXFLAGS) $protect"
  "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)")
if [ "${1:-}" = --cmake-flags ]; then
  printf '%s\n' "${configure[@]}"
  exit 0
fi
build=$(realpath -m "${1:-build-package}")
released=$(sed -n 's/^set(ZORVANT_RELEASE_DATE "\(.*\)")$/\1/p' CMakeLists.txt)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date -u -d "$released" +%s)}
# (a tree made before keeps its tests and benchmarks: they change nothing in what is packaged)
[ -f "$build/CMakeCache.txt" ] || configure+=(-DZORVANT_TESTS=OFF -DZORVANT_BENCH=OFF)
cmake -S . -B "$build" "${configure[@]}" -DZORVANT_PUBLISH_URL="${ZORVANT_PUBLISH_URL:-}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target zorvant zorvant_icons zorvant_screenshots >&2

version=$("$build/app/zorvant" --version | sed -n 's/^zorvant //p')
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

/usr/bin/python3 -B tools/package_copyright.py "$fonts" >"$work/copyright"
# the copyright file carries them; the game needs only the fonts
rm "$fonts"/LICENSE-*.txt
# The number font is the first face of Debian's collection, unchanged: the package's own file is a link.
ln -sf ../../../fonts/truetype/wqy/wqy-microhei.ttc "$fonts/hylxtj.ttf"

# package NAME ARCHITECTURE DEPENDS DESCRIPTION (first line, then the long text)
package() {
  local name=$1 architecture=$2 depends=$3 description=$4 root=$work/$1
  local doc=$root/usr/share/doc/$name
  mkdir -p "$doc" "$root/DEBIAN"
  cp "$work/copyright" "$doc/copyright"
  printf '%s (%s) unstable; urgency=medium\n\n  * Built from the source tree.\n\n -- %s  %s\n' \
    "$name" "$version" "$maintainer" "$(date -u -R -d "@$SOURCE_DATE_EPOCH")" | gzip -9n >"$doc/changelog.gz"
  if [ -f "tools/lintian/$name" ]; then
    mkdir -p "$root/usr/share/lintian/overrides"
    grep -v '^#' "tools/lintian/$name" >"$root/usr/share/lintian/overrides/$name"
  fi
  {
    echo "Package: $name"
    echo "Version: $version"
    echo "Architecture: $architecture"
    echo "Maintainer: $maintainer"
    # as dpkg-gencontrol counts: each file in whole KiB, one for each link and folder
    echo "Installed-Size: $(find "$root/usr" -printf '%y %s\n' | awk '{ n += $1 == "f" ? int(($2 + 1023) / 1024) : 1 } END { print n }')"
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

package zorvant-data all "fonts-wqy-microhei" "short touch mini-games around the hero ZIB (data)" <<'TEXT'
 The pictures, sprite sheets, sounds and fonts of Zorvant, at the standard and
 the hd scale.
TEXT

# The libraries the executable links, as Debian package dependencies.
mkdir -p "$work/debian"
printf 'Source: zorvant\n\nPackage: zorvant\nArchitecture: any\n' >"$work/debian/control"
libraries=$(cd "$work" && dpkg-shlibdeps -O -e"$work/zorvant/usr/games/zorvant" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
rm -r "$work/debian"
# and those it opens after its first frame (engine/render/image_library.cpp, engine/sdl/mixer_library.cpp),
# as their shlibs files say
for opened in libsdl2-image-2.0-0:libSDL2_image-2.0 libsdl2-mixer-2.0-0:libSDL2_mixer-2.0; do
  entry=$(sed -n "s/^${opened#*:} 0 //p" /var/lib/dpkg/info/"${opened%%:*}":*.shlibs)
  [ -n "$entry" ] || { echo "package: no shlibs entry for ${opened#*:}.so.0" >&2; exit 1; }
  libraries="$libraries, $entry"
done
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
