#!/usr/bin/env bash
# A fresh Debian 12: a minimal root made by debootstrap (cached under the build folder as a tarball, made again
# when missing), the .deb of this build installed by apt-get from the mirror, the game run as a normal user,
# its profile found in that user's XDG folder, and the package removed with the profile left alone.
# Needs root and Debian's package mirror (ZARN_DEBIAN_MIRROR, default http://deb.debian.org/debian).
# Usage: FreshDebianTest.sh BUILD_DIR
set -euo pipefail
export LC_ALL=C
build=$(cd "$1" && pwd)
mirror=${ZARN_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${ZARN_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
# Without root or debootstrap the test is skipped (exit 77), never passed.
[ "$(id -u)" -eq 0 ] || { echo "skipped: FreshDebianTest needs root (debootstrap, chroot, mounts)"; exit 77; }
command -v debootstrap > /dev/null || { echo "skipped: FreshDebianTest needs debootstrap (deps/debian-packages.txt)"; exit 77; }

# Everything below runs in a mount namespace of its own: the chroot's /proc and /dev go away with this
# process however it ends, and are unmounted on the way out besides.
if [ -z "${ZARN_FRESH_DEBIAN_NAMESPACE:-}" ]; then
  ZARN_FRESH_DEBIAN_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
fi

started=$(date +%s)
work=$(mktemp -d /tmp/zarn-fresh-debian.XXXXXX)
root=$work/root
cleanup() {
  for mount in "$root/dev" "$root/proc"; do
    if mountpoint -q "$mount"; then umount -l "$mount" || true; fi
  done
  if ! grep -q " $work/" /proc/self/mounts; then rm -rf --one-file-system "$work"; fi
}
trap cleanup EXIT
step() { echo "[$(( $(date +%s) - started ))s] $*"; }

in_root() { env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
  chroot "$root" "$@"; }
as_player() { chroot "$root" runuser -l player -c "$1"; }

# The packages of this build.
step "making the packages"
cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
version=$("$build/bin/zarn" --version | sed -n 's/^zarn //p')
game_deb=zarn_${version}_amd64.deb
server_deb=zarn-server_${version}_amd64.deb
echo "Depends: $(dpkg-deb -f "$work/cpack/$game_deb" Depends)"

# A minimal Debian 12 root, from the cache or from the mirror.
cache=$build/fresh-debian/bookworm-minbase.tar
mkdir -p "$root"
if [ -s "$cache" ]; then
  step "unpacking the cached minimal root $cache"
  tar -C "$root" -xf "$cache"
else
  step "debootstrap bookworm from $mirror"
  debootstrap --variant=minbase bookworm "$root" "$mirror" > "$work/debootstrap.log" 2>&1 ||
    { tail -30 "$work/debootstrap.log"; exit 1; }
  mkdir -p "$(dirname "$cache")"
  tar -C "$root" -cf "$cache.part" . && mv "$cache.part" "$cache"
fi
cat > "$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
SOURCES
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"

step "apt-get install ./$game_deb"
# Without the recommended packages: the Depends alone must be enough to play.
cp "$work/cpack/$game_deb" "$work/cpack/$server_deb" "$root/tmp/"
in_root apt-get update -qq
in_root sh -c "cd /tmp && apt-get install -y -q --no-install-recommends ./$game_deb" > "$work/install.log" 2>&1 ||
  { tail -40 "$work/install.log"; exit 1; }
grep -E '^(Get|Setting up)' "$work/install.log" | wc -l | xargs echo "packages fetched and set up:"
for package in libsdl2-2.0-0 libgl1-mesa-dri fonts-dejavu-core; do
  in_root dpkg-query -W -f='${Status}\n' "$package" | grep -q 'install ok installed' ||
    { echo "$package was not pulled in by the game's Depends"; exit 1; }
done

step "zarn as a normal user"
in_root useradd --create-home --shell /bin/bash player
[ "$(as_player 'command -v zarn')" = /usr/games/zarn ] || { echo "zarn is not on a normal user's PATH"; exit 1; }
as_player 'zarn --version' | grep -qx "zarn $version"
as_player 'zarn --headless --frames 30' > "$work/run.log" 2>&1 || { cat "$work/run.log"; exit 1; }
as_player 'zarn --headless --frames 30 --screenshot /home/player/zarn.png' > "$work/shot.log" 2>&1 ||
  { cat "$work/shot.log"; exit 1; }
cp "$root/home/player/zarn.png" "$work/zarn.png"
if command -v convert > /dev/null; then
  spread=$(convert "$work/zarn.png" -colorspace gray -format '%[fx:standard_deviation]' info:)
  echo "screenshot: $(identify -format '%wx%h, %k colours' "$work/zarn.png"), grey spread $spread"
  awk -v s="$spread" 'BEGIN { exit !(s > 0.03) }' || { echo "the screenshot is blank"; exit 1; }
else
  [ "$(stat -c %s "$work/zarn.png")" -gt 20000 ] || { echo "the screenshot is too small to show anything"; exit 1; }
fi
mkdir -p "$build/fresh-debian" && cp "$work/zarn.png" "$build/fresh-debian/zarn.png"

# The profile is the user's, in ~/.local/share/zarn; the installed files are as shipped.
profile=$root/home/player/.local/share/zarn
test -f "$profile/prefs.sqlite" || { echo "no profile in ~/.local/share/zarn:"; find "$root/home/player"; exit 1; }
[ "$(in_root stat -c %U /home/player/.local/share/zarn/prefs.sqlite)" = player ] || { echo "the profile is not the player's"; exit 1; }
[ -z "$(in_root dpkg --verify zarn)" ] || { echo "the game changed its installed files:"; in_root dpkg --verify zarn; exit 1; }
sums=$(cd "$profile" && find . -type f -exec md5sum {} + | sort -k 2)

step "zarn-server from its own package"
in_root sh -c "cd /tmp && apt-get install -y -q --no-install-recommends ./$server_deb" > "$work/server.log" 2>&1 ||
  { tail -40 "$work/server.log"; exit 1; }
as_player 'ZARN_CLIENT_KEY=0123456789ab timeout 5 zarn-server --port 0 --db /tmp/zarn-server.sqlite; true' \
  > "$work/server-run.log" 2>&1
grep -q '^listening on' "$work/server-run.log" || { echo "zarn-server did not start:"; cat "$work/server-run.log"; exit 1; }

# The game removed with apt-get (the service stays), then both purged (the packages are in no archive, so
# dpkg purges them): the programs and their files go, the player's profile stays as it was.
installed() { [ "$(in_root dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true)" = installed ]; }
for action in "apt-get remove -y -q zarn" "dpkg --purge zarn zarn-server"; do
  step "$action"
  in_root $action > "$work/remove.log" 2>&1 || { tail -20 "$work/remove.log"; exit 1; }
  ! installed zarn || { echo "zarn is still installed after $action"; exit 1; }
  gone_files=(/usr/games/zarn /usr/share/zarn /usr/share/applications/zarn.desktop /usr/share/man/man6/zarn.6.gz
    /usr/share/icons/hicolor/48x48/apps/zarn.png)
  if [ "$action" = "apt-get remove -y -q zarn" ]; then
    installed zarn-server && [ -x "$root/usr/bin/zarn-server" ] || { echo "removing zarn took zarn-server along"; exit 1; }
  else
    ! installed zarn-server || { echo "zarn-server is still installed after $action"; exit 1; }
    gone_files+=(/usr/bin/zarn-server)
  fi
  for gone in "${gone_files[@]}"; do
    [ ! -e "$root$gone" ] || { echo "$gone is still there after $action"; exit 1; }
  done
  [ "$(cd "$profile" && find . -type f -exec md5sum {} + | sort -k 2)" = "$sums" ] ||
    { echo "$action touched the player's profile"; exit 1; }
done
step "a fresh Debian 12 installed, ran and removed zarn $version; the profile stayed"
