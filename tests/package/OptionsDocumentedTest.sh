#!/usr/bin/env bash
# `zarn --help`, the man page zarn.6 and the README name the same options, and so do `zarn-server --help` and
# zarn-server.1: every option a program's --help lists is in its man page (and, for the game, in the README),
# and every option a man page describes is one its program lists.
# Usage: OptionsDocumentedTest.sh BIN_DIR SOURCE_DIR
set -euo pipefail
export LC_ALL=C
bin=$1
src=$2

options() { grep -oE -- '--[a-z][a-z-]*[a-z]' | sort -u; }
roff_text() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$1"; }

failures=0
# each_in WHAT LIST_FILE IN_FILE: every option of LIST_FILE occurs in IN_FILE.
each_in() {
  local missing
  missing=$(comm -23 "$2" "$3")
  if [ -n "$missing" ]; then
    echo "$1:" $missing
    failures=$((failures + 1))
  fi
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin/zarn" --help > "$tmp/zarn-help.txt"
roff_text "$src/packaging/zarn.6" > "$tmp/zarn-man.txt"
"$bin/zarn-server" --help > "$tmp/server-help.txt"
roff_text "$src/packaging/zarn-server.1" > "$tmp/server-man.txt"
for list in zarn-help zarn-man server-help server-man; do options < "$tmp/$list.txt" > "$tmp/$list"; done
options < "$src/README.md" > "$tmp/readme"

# A listing that found nothing would make every check below pass.
for list in zarn-help zarn-man server-help server-man; do
  [ "$(wc -l < "$tmp/$list")" -ge 10 ] || { echo "too few options read from $list"; exit 1; }
done

each_in "in zarn --help, missing from zarn.6" "$tmp/zarn-help" "$tmp/zarn-man"
each_in "in zarn.6, missing from zarn --help" "$tmp/zarn-man" "$tmp/zarn-help"
each_in "in zarn --help, missing from README.md" "$tmp/zarn-help" "$tmp/readme"
each_in "in zarn-server --help, missing from zarn-server.1" "$tmp/server-help" "$tmp/server-man"
each_in "in zarn-server.1, missing from zarn-server --help" "$tmp/server-man" "$tmp/server-help"

# The one subcommand, `zarn profile`, is in all three too.
grep -q '^ *zarn profile' "$tmp/zarn-help.txt" || { echo "zarn --help does not show 'zarn profile'"; failures=$((failures + 1)); }
grep -q '^\.B zarn profile' "$tmp/zarn-man.txt" || { echo "zarn.6 does not show 'zarn profile'"; failures=$((failures + 1)); }
grep -q '`zarn profile' "$src/README.md" || { echo "README.md does not show 'zarn profile'"; failures=$((failures + 1)); }

# The man pages are well-formed roff: man renders them without a warning.
if command -v man > /dev/null; then
  for page in zarn.6 zarn-server.1; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$src/packaging/$page" 2>&1 > /dev/null || true)
    [ -z "$warnings" ] || { echo "$page: $warnings"; failures=$((failures + 1)); }
  done
fi
[ "$failures" -eq 0 ]
