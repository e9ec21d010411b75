#!/usr/bin/env bash
# Builds the web build's libraries once into PREFIX from Debian's own source packages, fetched by apt
# with a private sources list, lists and cache (the machine's apt configuration is left alone).
# Usage: tools/web/deps.sh DEPS_DIR   (PREFIX is DEPS_DIR/prefix; a library already built is skipped)
set -euo pipefail
deps=$(realpath -m "$1")
here=$(cd "$(dirname "$0")" && pwd)
prefix=$deps/prefix
src=$deps/src
work=$deps/build
apt_dir=$deps/apt
jobs=${WEB_JOBS:-$(nproc)}
[ "$jobs" -gt 6 ] && jobs=6
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$src" "$work" \
  "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$apt_dir/prefs"

export NODE_PATH=/usr/share/nodejs
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH=
export EM_PKG_CONFIG_LIBDIR=$PKG_CONFIG_LIBDIR
# SIMD on as in every x86-64 build: the libraries' SSE2 paths (SDL's blitters, SDL_ttf's glyph blending)
# are taken as natively, so the page draws the native build's pixels. Exceptions are WebAssembly's own,
# as in the page: JavaScript-made ones put a call through JavaScript around every call that may throw.
CFLAGS_WEB="-O2 -msimd128 -msse2 -fwasm-exceptions"
export CFLAGS=$CFLAGS_WEB CXXFLAGS=$CFLAGS_WEB
# libraries built with other flags are built again
if [ "$(cat "$prefix/.flags" 2>/dev/null)" != "$CFLAGS_WEB" ]; then
  rm -rf "$prefix" "$work"
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$work"
  echo "$CFLAGS_WEB" >"$prefix/.flags"
fi

apt_private=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=$apt_dir/parts"
  -o "Dir::Etc::preferencesparts=$apt_dir/prefs" -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=true" -o "APT::Sandbox::User=$(id -un)")

# deb-src entries for every binary entry the machine has (one-line and deb822 files alike)
write_sources() {
  python3 - "$apt_dir/sources.list" <<'EOF'
import glob, re, sys
lines = []
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        text = open(path).read()
    except OSError:
        continue
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if line.startswith("deb "):
            lines.append("deb-src " + line[4:])
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields = {}
        for line in stanza.splitlines():
            if line.startswith("#") or ":" not in line or line[0].isspace():
                continue
            key, value = line.split(":", 1)
            fields[key.strip().lower()] = value.strip()
        if "deb" not in fields.get("types", "").split() or fields.get("enabled", "yes") == "no":
            continue
        option = " [signed-by=%s]" % fields["signed-by"] if fields.get("signed-by", "").startswith("/") else ""
        for uri in fields.get("uris", "").split():
            for suite in fields.get("suites", "").split():
                lines.append("deb-src%s %s %s %s" % (option, uri, suite, fields.get("components", "")))
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
EOF
}

# Unpacks source package $1 into $src/$1 (any version apt offers, newest first: a mirror may lack the
# newest security upload's files).
fetch() {
  local package=$1
  [ -d "$src/$package" ] && return 0
  local versions version fetched=
  versions=$(apt-cache "${apt_private[@]}" showsrc "$package" | awk '/^Version:/ {print $2}' | sort -rV | uniq)
  [ -n "$versions" ] || { echo "web deps: no source package $package" >&2; return 1; }
  rm -rf "$src/.fetch" && mkdir -p "$src/.fetch"
  for version in $versions; do
    if (cd "$src/.fetch" && apt-get "${apt_private[@]}" -q source "$package=$version" >/dev/null 2>&1); then
      fetched=$version
      break
    fi
    rm -rf "$src/.fetch" && mkdir -p "$src/.fetch"
  done
  [ -n "$fetched" ] || { echo "web deps: cannot fetch the source of $package" >&2; return 1; }
  local tree
  tree=$(find "$src/.fetch" -mindepth 1 -maxdepth 1 -type d | head -1)
  mv "$tree" "$src/$package"
  echo "$fetched" > "$src/$package/.debian-version"
  rm -rf "$src/.fetch"
  echo "web deps: $package $fetched"
}

# emcmake cmake for source dir $1 (library $2) with extra arguments, then build and install
cmake_build() {
  cmake_configure "$@"
  cmake_install "$2"
}

cmake_configure() {
  local source=$1 name=$2
  shift 2
  rm -rf "$work/$name"
  emcmake cmake -S "$source" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=BOTH \
    -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; return 1; }
}

cmake_install() {
  local name=$1
  cmake --build "$work/$name" --parallel "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/$name" >>"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; return 1; }
}

# A pkg-config file for a library whose CMake build does not install one for emscripten.
write_pc() {
  local name=$1 library=$2 requires=$3
  [ -f "$prefix/lib/pkgconfig/$name.pc" ] && return 0
  printf 'prefix=%s\nName: %s\nDescription: %s\nVersion: 2\nRequires: %s\nLibs: -L${prefix}/lib -l%s\nCflags: -I${prefix}/include/SDL2\n' \
    "$prefix" "$name" "$name" "$requires" "$library" >"$prefix/lib/pkgconfig/$name.pc"
}

built() { [ -f "$prefix/.built-$1" ]; }
done_with() { touch "$prefix/.built-$1"; echo "web deps: built $1"; }

build_sqlite() {
  built sqlite && return 0
  fetch sqlite3
  local dir=$work/sqlite
  rm -rf "$dir" && mkdir -p "$dir"
  # the amalgamation is made from the source tree with tclsh
  (cd "$dir" && env CFLAGS= CXXFLAGS= "$src/sqlite3/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null) ||
    { echo "web deps: cannot make the SQLite amalgamation" >&2; return 1; }
  emcc $CFLAGS_WEB -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -c "$dir/sqlite3.c" -o "$dir/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$dir/sqlite3.o"
  cp "$dir/sqlite3.h" "$dir/sqlite3ext.h" "$prefix/include/"
  printf 'prefix=%s\nName: sqlite3\nDescription: SQLite\nVersion: %s\nLibs: -L${prefix}/lib -lsqlite3\nCflags: -I${prefix}/include\n' \
    "$prefix" "$(cat "$src/sqlite3/.debian-version")" >"$prefix/lib/pkgconfig/sqlite3.pc"
  done_with sqlite
}

build_jsoncpp() {
  built jsoncpp && return 0
  fetch libjsoncpp
  cmake_build "$src/libjsoncpp" jsoncpp -DJSONCPP_WITH_TESTS=OFF -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF \
    -DBUILD_STATIC_LIBS=ON -DBUILD_OBJECT_LIBS=OFF -DJSONCPP_WITH_PKGCONFIG_SUPPORT=ON
  done_with jsoncpp
}

build_expat() {
  built expat && return 0
  fetch expat
  local source=$src/expat
  [ -d "$source/expat" ] && source=$source/expat
  cmake_configure "$source" expat -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=OFF
  # Debian's security fix tests `XML_DTD == 1`, but the CMake build defines it empty
  sed -i 's/^#define XML_DTD *$/#define XML_DTD 1/' "$work/expat/expat_config.h"
  cmake_install expat
  done_with expat
}

# zlib and libpng: the screenshot writer and the picture reader use libpng directly. Both are
# compiled file by file (libpng with its prebuilt configuration header), no build system needed.
build_zlib() {
  built zlib && return 0
  fetch zlib
  local dir=$work/zlib
  rm -rf "$dir" && mkdir -p "$dir"
  local file
  # the gz* file functions are left out: nothing here reads .gz files
  for file in adler32 compress crc32 deflate infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc $CFLAGS_WEB -c "$src/zlib/$file.c" -o "$dir/$file.o"
  done
  emar rcs "$prefix/lib/libz.a" "$dir"/*.o
  cp "$src/zlib/zlib.h" "$src/zlib/zconf.h" "$prefix/include/"
  printf 'prefix=%s\nName: zlib\nDescription: zlib\nVersion: %s\nLibs: -L${prefix}/lib -lz\nCflags: -I${prefix}/include\n' \
    "$prefix" "$(sed 's/^[0-9]*://; s/[-+].*//' "$src/zlib/.debian-version")" >"$prefix/lib/pkgconfig/zlib.pc"
  done_with zlib
}

build_libpng() {
  built libpng && return 0
  fetch libpng1.6
  local dir=$work/libpng source=$src/libpng1.6
  rm -rf "$dir" && mkdir -p "$dir/include"
  cp "$source/scripts/pnglibconf.h.prebuilt" "$dir/include/pnglibconf.h"
  local file
  for file in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans \
    pngwio pngwrite pngwtran pngwutil; do
    emcc $CFLAGS_WEB -I"$dir/include" -I"$prefix/include" -c "$source/$file.c" -o "$dir/$file.o"
  done
  emar rcs "$prefix/lib/libpng16.a" "$dir"/*.o
  cp "$source/png.h" "$source/pngconf.h" "$dir/include/pnglibconf.h" "$prefix/include/"
  printf 'prefix=%s\nName: libpng\nDescription: libpng\nVersion: %s\nRequires: zlib\nLibs: -L${prefix}/lib -lpng16\nCflags: -I${prefix}/include\n' \
    "$prefix" "$(sed 's/-.*//' "$source/.debian-version")" >"$prefix/lib/pkgconfig/libpng.pc"
  done_with libpng
}

build_sdl2() {
  built sdl2 && return 0
  fetch libsdl2
  # the configure checks' answers for this emscripten, when it is the one they were taken from
  local answers=()
  if emcc --version | head -1 | grep -q ") 3\.1\.6 "; then answers=(-C "$here/sdl2-checks.cmake"); fi
  cmake_build "$src/libsdl2" sdl2 "${answers[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
  done_with sdl2
}

build_freetype() {
  built freetype && return 0
  fetch freetype
  # zlib is the one built above (FreeType's own copy of it would clash with it at the link)
  cmake_build "$src/freetype" freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  done_with freetype
}

build_harfbuzz() {
  built harfbuzz && return 0
  fetch harfbuzz
  local dir=$work/harfbuzz
  rm -rf "$dir" && mkdir -p "$dir" "$prefix/include/harfbuzz"
  # the single-file build of the library, with its FreeType glue
  em++ $CFLAGS_WEB -std=c++17 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHB_NO_MT \
    -I"$prefix/include/freetype2" -c "$src/harfbuzz/src/harfbuzz.cc" -o "$dir/harfbuzz.o"
  emar rcs "$prefix/lib/libharfbuzz.a" "$dir/harfbuzz.o"
  cp "$src"/harfbuzz/src/hb*.h "$prefix/include/harfbuzz/"
  printf 'prefix=%s\nName: harfbuzz\nDescription: HarfBuzz\nVersion: %s\nRequires: freetype2\nLibs: -L${prefix}/lib -lharfbuzz\nCflags: -I${prefix}/include/harfbuzz\n' \
    "$prefix" "$(cat "$src/harfbuzz/.debian-version" | sed 's/-.*//')" >"$prefix/lib/pkgconfig/harfbuzz.pc"
  done_with harfbuzz
}

build_sdl2_image() {
  built sdl2_image && return 0
  fetch libsdl2-image
  cmake_build "$src/libsdl2-image" sdl2_image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  done_with sdl2_image
}

build_sdl2_ttf() {
  built sdl2_ttf && return 0
  fetch libsdl2-ttf
  cmake_build "$src/libsdl2-ttf" sdl2_ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
    -DSDL2TTF_SAMPLES=OFF
  done_with sdl2_ttf
}

build_sdl2_mixer() {
  built sdl2_mixer && return 0
  fetch libsdl2-mixer
  cmake_build "$src/libsdl2-mixer" sdl2_mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
  done_with sdl2_mixer
}

if [ ! -f "$apt_dir/lists/.updated" ]; then
  write_sources
  apt-get "${apt_private[@]}" -q update >"$apt_dir/update.log" 2>&1 ||
    { tail -20 "$apt_dir/update.log" >&2; exit 1; }
  touch "$apt_dir/lists/.updated"
fi

build_sqlite
build_jsoncpp
build_zlib
build_libpng
build_expat
build_sdl2
build_freetype
build_harfbuzz
build_sdl2_image
build_sdl2_ttf
build_sdl2_mixer
write_pc SDL2_image SDL2_image sdl2
write_pc SDL2_ttf SDL2_ttf "sdl2 freetype2 harfbuzz"
write_pc SDL2_mixer SDL2_mixer sdl2
