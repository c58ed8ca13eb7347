#!/usr/bin/env bash
# Installs the missing Debian packages of deps/debian-packages.txt (as root or through sudo),
# then configures and builds the given CMake preset (default: debug): every target, or only the targets
# named after the preset.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-debug}
shift || true
targets=("$@")

mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$top/deps/debian-packages.txt")
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then as_root=(); elif command -v sudo >/dev/null; then as_root=(sudo); else
    echo "setup: these Debian packages are missing and neither root nor sudo is available: ${missing[*]}" >&2; exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq || true
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cd "$top"
cmake --preset "$preset" ${ZARN_WERROR:+-DZARN_WERROR=$ZARN_WERROR} >/dev/null
cmake --build --preset "$preset" ${targets[@]:+--target "${targets[@]}"}
