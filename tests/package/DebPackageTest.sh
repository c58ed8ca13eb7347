#!/usr/bin/env bash
# The Debian packages made by CPack from this build, checked without a network: their names and version,
# Depends naming real runtime packages (no -dev ones), their files (the programs, the catalogue, the desktop
# entry, the icons, the man pages and documents under /usr, nothing from the build tree, no profile),
# and lintian's verdict where lintian is installed.
# Usage: DebPackageTest.sh BUILD_DIR [OUT_DIR]   (OUT_DIR: keep the .deb files there)
set -euo pipefail
export LC_ALL=C
build=$1
out=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -n "$out" ] || out=$work/debs
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
version=$("$build/bin/zarn" --version | sed -n 's/^zarn //p')
[ -n "$version" ] || { echo "zarn --version printed no version"; exit 1; }
game=$work/cpack/zarn_${version}_amd64.deb
server=$work/cpack/zarn-server_${version}_amd64.deb
test -f "$game" || { echo "no $game:"; ls "$work/cpack"; exit 1; }
test -f "$server" || { echo "no $server:"; ls "$work/cpack"; exit 1; }

failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

for deb in "$game" "$server"; do
  name=$(basename "$deb" | sed 's/_.*//')
  # The control fields: name, version, architecture, section, a summary and a longer description.
  section=games
  [ "$name" = zarn ] || section=net
  for field in "Package:$name" "Version:$version" "Architecture:amd64" "Section:$section" "Priority:optional"; do
    value=$(dpkg-deb -f "$deb" "${field%%:*}")
    [ "$value" = "${field#*:}" ] || fail "$name: ${field%%:*} is '$value', not '${field#*:}'"
  done
  [ "$(dpkg-deb -f "$deb" Description | wc -l)" -ge 3 ] || fail "$name: no long description"
  dpkg-deb -f "$deb" Maintainer | grep -qE '^[^<]+ <[^@ ]+@[^> ]+>$' || fail "$name: Maintainer is not 'Name <address>'"
  # Depends: runtime packages that exist (installed here, since this machine built the programs), no -dev.
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "$name Depends: $depends"
  for package in $(echo "$depends" | tr ',|' '\n\n' | sed -e 's/(.*)//' -e 's/[[:space:]]//g' | sort -u); do
    case $package in *-dev) fail "$name depends on the development package $package" ;; esac
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      fail "$name depends on $package, which is not an installed package here"
  done
  # Files: all under /usr, none from the build or source tree, no profile or settings of anybody's.
  dpkg-deb --contents "$deb" > "$work/$name.listing"
  awk '{print $NF}' "$work/$name.listing" | sed 's|^\./|/|' > "$work/$name.files"
  grep -v -E '^/usr(/|$)|^/$' "$work/$name.files" | sed "s/^/$name: outside \/usr: /" || true
  ! grep -v -q -E '^/usr(/|$)|^/$' "$work/$name.files" || fail "$name has files outside /usr"
  ! grep -q -E 'prefs\.sqlite|/\.local/|/\.config/|CMake|/build/|\.o$|\.a$|/include/' "$work/$name.files" ||
    fail "$name holds build files or a profile: $(grep -E 'prefs\.sqlite|/\.local/|/\.config/|CMake|/build/|\.o$|\.a$|/include/' "$work/$name.files" | head -3)"
  # Owned by root, as installed files are.
  [ -z "$(awk '$2 != "root/root"' "$work/$name.listing")" ] || fail "$name has files not owned by root"
done

# What each package must hold, and what it must not.
must_game=(/usr/games/zarn /usr/share/zarn/content/maps.json /usr/share/zarn/content/settings.json
  /usr/share/zarn/StreamingAssets/CarGhost/BuildIn/AuberonDA.bin /usr/share/applications/zarn.desktop
  /usr/share/man/man6/zarn.6.gz /usr/share/doc/zarn/copyright /usr/share/doc/zarn/changelog.gz)
for size in 16 24 32 48 64 128 256 512; do must_game+=("/usr/share/icons/hicolor/${size}x${size}/apps/zarn.png"); done
must_server=(/usr/bin/zarn-server /usr/share/man/man1/zarn-server.1.gz /usr/share/doc/zarn-server/copyright
  /usr/share/doc/zarn-server/changelog.gz)
for file in "${must_game[@]}"; do grep -qxF "$file" "$work/zarn.files" || fail "zarn lacks $file"; done
for file in "${must_server[@]}"; do grep -qxF "$file" "$work/zarn-server.files" || fail "zarn-server lacks $file"; done
for file in /usr/bin/zarn-server /usr/bin/zarn-bake /usr/bin/zarn-icons /usr/games/zarn-bake /usr/games/zarn-icons; do
  ! grep -qxF "$file" "$work/zarn.files" || fail "zarn holds $file"
done
! grep -q -E '^/usr/share/zarn|^/usr/games' "$work/zarn-server.files" || fail "zarn-server holds the game's files"
# The game's Depends: the libraries it links (found by dpkg-shlibdeps) and the ones it opens at run time.
depends_on() { dpkg-deb -f "$1" Depends | tr ',' '\n' | sed -e 's/(.*)//' -e 's/[[:space:]]//g' | grep -qxF "$2"; }
for package in libsdl2-2.0-0 libepoxy0 libopenal1 libsqlite3-0 libstdc++6 libc6 libgl1 libegl1 libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core; do
  depends_on "$game" "$package" || fail "zarn does not depend on $package"
done
depends_on "$server" libpq5 || fail "zarn-server does not depend on libpq5"
! dpkg-deb -f "$server" Depends | grep -q -E 'libsdl2|libgl1|libepoxy' || fail "zarn-server depends on the game's libraries"
# The programs are stripped; the man pages are gzip'd roff.
dpkg-deb -x "$game" "$work/root"
dpkg-deb -x "$server" "$work/root"
for program in games/zarn bin/zarn-server; do
  ! grep -q '\.debug_info' <<< "$(readelf -S "$work/root/usr/$program")" || fail "$program is not stripped"
done
first_line() { zcat "$1" | sed -n 1p; }
first_line "$work/root/usr/share/man/man6/zarn.6.gz" | grep -qE "^\.TH ZARN 6 .*\"zarn $version\"" ||
  fail "zarn.6.gz is not the man page of zarn $version"
first_line "$work/root/usr/share/man/man1/zarn-server.1.gz" | grep -qE "\"zarn-server $version\"" ||
  fail "zarn-server.1.gz is not the man page of zarn-server $version"
# The changelog's latest entry is this version (written by hand at each release).
first_line "$work/root/usr/share/doc/zarn/changelog.gz" | grep -qF "zarn ($version)" ||
  fail "the changelog's latest entry is not zarn ($version): $(first_line "$work/root/usr/share/doc/zarn/changelog.gz")"
grep -q "$build" "$work/root/usr/share/applications/zarn.desktop" && fail "the desktop entry names the build tree"

if command -v lintian > /dev/null; then
  # Errors and warnings fail the test; lintian's lesser remarks are shown.
  if ! lintian --fail-on error,warning --tag-display-limit 0 "$game" "$server" > "$work/lintian.log" 2>&1; then
    fail "lintian:"
  fi
  cat "$work/lintian.log"
fi
cp "$game" "$server" "$out/"
[ "$failures" -eq 0 ]
