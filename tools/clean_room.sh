#!/usr/bin/env bash
# Runs a README command on a clean system: tools/clean_room.sh play [SHOT.png] | test. Builds a minbase Debian of
# this machine's release (debootstrap from the archive apt uses here) in a throwaway folder, clones
# this tree's commit into a folder of it that only its owner can read, and runs there
#   play: tools/play.sh --headless --start menu --frames 200 --screenshot F (the picture is checked,
#         and kept as SHOT.png when asked)
#   test: tools/test.sh
# as root, on at most ZORVANT_CLEAN_ROOM_CPUS cores (default 3). Nothing is installed by hand: a package
# missing from tools/install-deps.sh fails the run. The base system and the downloaded packages are kept
# in ${XDG_CACHE_HOME:-$HOME/.cache}/zorvant between runs (delete it to start from a new base).
# Needs root, debootstrap, git and util-linux's unshare.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  echo "usage: tools/clean_room.sh play [SHOT.png] | test" >&2
  exit 2
}
fail() {
  echo "clean room: $*" >&2
  exit 1
}

# --- inside the private mount and process namespaces: mount, run, leave ---
if [ "${1:-}" = --inside ]; then
  mode=$2 root=$3
  mounted=()
  unmount_all() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  }
  trap unmount_all EXIT
  mount_on() {  # mount_on TARGET MOUNT-ARGUMENTS...
    local target=$1
    shift
    mount "$@" "$target"
    mounted+=("$target")
  }
  mount_on "$root/proc" -t proc proc
  mount_on "$root/sys" -t sysfs sysfs -o ro
  mount_on "$root/dev" --bind /dev
  mount_on "$root/dev/pts" -t devpts devpts -o newinstance,ptmxmode=0666
  # python's process pools need their semaphores here
  mount_on "$root/dev/shm" -t tmpfs shm -o mode=1777
  if [ "$mode" = play ]; then
    command=(tools/play.sh --headless --start menu --frames 200 --screenshot /root/menu.png)
  else
    command=(tools/test.sh)
  fi
  extra_ca=
  if compgen -G "$root/usr/local/share/ca-certificates/*.crt" >/dev/null; then
    extra_ca=/etc/ssl/certs/ca-certificates.crt
  fi
  # a login's environment, not this machine's
  in_room() {
    chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      LANG=C.UTF-8 TERM="${TERM:-dumb}" ZORVANT_IN_CLEAN_ROOM=1 ${extra_ca:+NODE_EXTRA_CA_CERTS=$extra_ca} /bin/bash -c 'cd /root/src/zorvant && exec "$@"' clean-room "$@"
  }
  in_room "${command[@]}"
  if [ "$mode" = play ]; then
    # a whole frame of the menu, by the clean system's own Python: the default window's size, drawn
    in_room python3 -c '
import sys
from PIL import Image
shot = Image.open(sys.argv[1])
assert shot.format == "PNG" and shot.size == (960, 640), "%s %s, not a 960 x 640 PNG" % (shot.format, shot.size)
colours = shot.convert("RGB").getcolors(1 << 24)
assert len(colours) > 100, "only %d colours: blank" % len(colours)
print("clean room: the menu screenshot is a 960 x 640 PNG of %d colours" % len(colours))' /root/menu.png
  fi
  exit 0
fi

if [ -n "${ZORVANT_IN_CLEAN_ROOM:-}" ]; then
  # the harnesses of `clean_room.sh test` ask for one more: this system is it
  echo "clean room: already in one; this system is the clean one"
  exit 0
fi
case "${1:-}" in
  play) mode=play keep=${2:-} ;;
  test) mode=test keep= ;;
  *) usage ;;
esac
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot and mounts)"
for tool in debootstrap git unshare; do
  command -v "$tool" >/dev/null || fail "needs $tool (Debian package: $([ "$tool" = unshare ] && echo util-linux || echo "$tool"))"
done
started=$SECONDS

# The release and the archive of this machine.
. /etc/os-release
release=${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}
arch=$(dpkg --print-architecture)
mirror=$(
  {
    # one-line sources: deb [options] URI SUITE COMPONENTS...
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      sed -n "s/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\)[[:space:]]\+$release[[:space:]].*/\2/p"
    # deb822 sources: the first URI of a stanza that has the release among its suites
    for file in /etc/apt/sources.list.d/*.sources; do
      [ -f "$file" ] || continue
      awk -v release="$release" '
        function flush() { if (deb && suite && uri != "") print uri; deb = suite = 0; uri = "" }
        /^[[:space:]]*$/ { flush(); next }
        tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
        tolower($1) == "uris:" { uri = $2 }
        tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == release) suite = 1 }
        END { flush() }' "$file"
    done
  } | head -n 1
)
[ -n "$mirror" ] || fail "no archive for $release in /etc/apt/sources.list*"

# The base system, made once.
cache=${XDG_CACHE_HOME:-$HOME/.cache}/zorvant
mkdir -p "$cache/archives"
base=$cache/debian-$release-$arch-minbase.tar
exec 9>"$cache/lock"
flock 9
if [ ! -s "$base" ]; then
  echo "clean room: making the base system ($release, $arch, from $mirror) once into $base"
  fresh=$(mktemp -d "${TMPDIR:-/var/tmp}/zorvant-base.XXXXXX")
  if ! debootstrap --variant=minbase --arch="$arch" --cache-dir="$cache/archives" "$release" "$fresh" \
    "$mirror" >"$cache/debootstrap.log" 2>&1; then
    rm -rf --one-file-system "$fresh"
    fail "debootstrap failed: see $cache/debootstrap.log"
  fi
  tar -C "$fresh" --numeric-owner -cf "$base.partial" .
  mv "$base.partial" "$base"
  rm -rf --one-file-system "$fresh"
fi
flock -u 9

work=$(mktemp -d "${TMPDIR:-/var/tmp}/zorvant-clean-room.XXXXXX")
root=$work/root
cleanup() {
  # the mounts live in the namespace of the run and went with it; never delete through one
  if findmnt -rn -o TARGET | grep -q "^$root/"; then
    echo "clean room: $root still has mounts; left in place" >&2
  else
    rm -rf --one-file-system "$work"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
mkdir "$root"
tar -C "$root" --numeric-owner -xf "$base"
# a system's root folder is open to all (the tarball's is the folder debootstrap filled, made private)
chmod 755 "$root"

# apt as this machine has it (the same archives and keys), names resolved as here
rm -f "$root/etc/apt/sources.list"
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  mkdir -p "$root$(dirname "$file")"
  cp "$file" "$root$file"
  for key in $(sed -n 's/.*[Ss]igned-[Bb]y[:=][[:space:]]*\([^][:space:]]*\).*/\1/p' "$file"); do
    if [ -f "$key" ] && [ ! -e "$root$key" ]; then install -D -m 644 "$key" "$root$key"; fi
  done
done
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# The certificate authorities this machine's administrator added (a network that inspects HTTPS
# needs them, as it needs its apt sources); Debian's ca-certificates takes them in when the room
# installs it, and npm is pointed at the result.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  install -d "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi

# The packages downloaded before, linked in (each run has its own apt locks), and the new ones kept.
keep_downloads() {
  find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -nl -t "$cache/archives" {} + 2>/dev/null ||
    find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -n -t "$cache/archives" {} +
}
find "$cache/archives" -maxdepth 1 -name '*.deb' -exec cp -nl -t "$root/var/cache/apt/archives" {} + 2>/dev/null ||
  find "$cache/archives" -maxdepth 1 -name '*.deb' -exec cp -n -t "$root/var/cache/apt/archives" {} +

# the tree at its commit, as a fresh clone that only its owner can read
commit=$(git -C "$here" rev-parse HEAD)
if [ -n "$(git -C "$here" status --porcelain --untracked-files=no)" ]; then
  echo "clean room: the tree has changes that are not committed; running commit ${commit:0:12}" >&2
fi
install -d -m 700 "$root/root/src"
(umask 077 && git clone --quiet --no-local --no-checkout "$here" "$root/root/src/zorvant" &&
  git -C "$root/root/src/zorvant" checkout --quiet --detach "$commit")

cpus=${ZORVANT_CLEAN_ROOM_CPUS:-3}
[ "$cpus" -le "$(nproc)" ] || cpus=$(nproc)
# the first of the cores this run may use (a run pinned to some cores keeps to them)
cores=$(/usr/bin/python3 -c 'import os, sys; print(",".join(map(str, sorted(os.sched_getaffinity(0))[:int(sys.argv[1])])))' "$cpus")
echo "clean room: $mode of ${commit:0:12} on $release ($arch) in $root, $cpus cores ($cores)"
status=0
taskset -c "$cores" unshare --mount --pid --fork --kill-child --propagation private \
  "$here/tools/clean_room.sh" --inside "$mode" "$root" || status=$?
keep_downloads
[ "$status" -eq 0 ] || fail "$mode failed with status $status after $((SECONDS - started)) s"
[ -z "$keep" ] || cp "$root/root/menu.png" "$keep"

echo "clean room: $mode passed in $((SECONDS - started)) s"
