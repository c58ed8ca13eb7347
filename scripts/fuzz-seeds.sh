#!/usr/bin/env bash
# Rewrites the committed seed corpora of fuzz/corpus/ from real data: the records, bindings and replies the
# game's and the server's own writers produce (zarn_fuzz_seeds), the shipped content and settings files,
# and form bodies as the game posts them. Hand-kept seeds (record_parser, server_form) stay as they are.
# Usage: scripts/fuzz-seeds.sh   (builds the fuzz preset first)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target zarn_fuzz_seeds
corpus=fuzz/corpus
build/fuzz/bin/zarn_fuzz_seeds "$corpus"

# The catalogue target's first byte names the file it replaces: 0 cars, 1 maps, 2 lands.
mkdir -p "$corpus/catalogue" "$corpus/input_axes" "$corpus/settings"
i=0
for f in cars maps lands; do
  { printf "\\x0$i"; cat "content/$f.json"; } > "$corpus/catalogue/$f"
  i=$((i + 1))
done
cp content/input.json "$corpus/input_axes/shipped"
cp content/settings.json "$corpus/settings/defaults"
printf '{"windowWidth": 1920, "windowHeight": 1080, "fullscreen": true,\n "keyboardBindings": "%s"}\n' \
  "$(cat "$corpus/key_bindings/keyboard")" > "$corpus/settings/user"
echo "seeds written under $corpus/"
