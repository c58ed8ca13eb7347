#!/usr/bin/env bash
# The game installed to a prefix of its own runs from there: its catalogue, settings and built-in ghosts come
# from <prefix>/share/zarn, not from the source tree (run from another working directory; a catalogue
# broken in the installed copy only is what stops it, naming the installed file).
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
test -x "$prefix/games/zarn"
test -x "$prefix/bin/zarn-server"
test -s "$prefix/share/man/man6/zarn.6.gz"
test -f "$prefix/share/zarn/content/maps.json"
test -f "$prefix/share/zarn/StreamingAssets/CarGhost/BuildIn/AuberonDA.bin"
# The desktop's entry and the icon in every size it looks for.
grep -q '^Exec=zarn$' "$prefix/share/applications/zarn.desktop"
grep -q '^Icon=zarn$' "$prefix/share/applications/zarn.desktop"
for size in 16 24 32 48 64 128 256 512; do
  test -s "$prefix/share/icons/hicolor/${size}x${size}/apps/zarn.png"
done
cd /
"$prefix/games/zarn" --version
out=$(SDL_VIDEODRIVER=offscreen "$prefix/games/zarn" --headless --no-draw --data-dir "$prefix/data" --race 0 down A --bot --frames 4300 2>&1)
echo "$out" | grep -q "race: AuberonDA finished" || { echo "$out"; exit 1; }
test -f "$prefix/data/Data/CarGhost/BuildIn/AuberonDA.bin" # the built-in ghost copied from the installed files
sed -i 's/"name": "Auberon"/"name": "Au beron"/' "$prefix/share/zarn/content/maps.json"
if out=$(SDL_VIDEODRIVER=offscreen "$prefix/games/zarn" --headless --frames 5 --data-dir "$prefix/data" 2>&1); then
  echo "a broken installed catalogue was not refused: $out"; exit 1
fi
echo "$out" | grep -q "$prefix/share/zarn/content" || { echo "the error does not name the installed catalogue: $out"; exit 1; }
echo "installed game runs from $prefix"
