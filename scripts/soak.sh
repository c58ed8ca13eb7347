#!/usr/bin/env bash
# The soak: the game on a tour (`zarn --tour 0`: bot races through the real menus, every map in turn,
# restarts, menu round trips, settings changes), headless and drawing every frame, for a while; its resident
# memory, open files and live GL objects sampled at a fixed interval of real time and each time the menu
# comes up. The profile is first played through without drawing (every section finished, every map open),
# so that the measured run is the same lap over and over: section A of each of the 18 maps, downhill and
# uphill (the result menu's next section adds others), and caches that fill once per map are full after the
# first lap. Prints the table and passes when none of them grows:
#   warm-up    until the first lap is done, and at least the first quarter of the run (the first quarter
#              alone when the run is too short for a lap: said with the table);
#   memory     after the warm-up no sample is more than
#              5% + 8 MB above the warm-up's highest, and the last quarter's highest is no more than 3% + 4 MB
#              above the second quarter's highest (no slow creep);
#   open files no sample after the warm-up above the warm-up's highest;
#   GL objects every arrival at the menu after the warm-up holds no more objects of any kind than the
#              warm-up's arrivals (those in its time, and the first two at least) did at most: the menu is
#              the same screen each time, and the race before it must have given back what it made.
# Usage: scripts/soak.sh [-m MINUTES] [-s SECONDS] [-b BUILD_DIR] [-p RACES] [-w WxH] [-n] [-k]
#   -m how long (30), -s the sampling interval (60), -b the build (build/release), -p the races of the
#   play-through before (100), -w the window (640x360: the same screens as a big one, more laps an hour on
#   a software rasterizer), -n nothing drawn (--no-draw: many more races a minute, but the GPU side is
#   barely used), -k keep the profile and the log (under /tmp/zarn-soak-*). Exit 0 when flat, 1 when
#   something grew, 2 when the run failed.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
minutes=30
every=60
build="$top/build/release"
keep=0
draw=()
preplay=100
window=640x360
while getopts "m:s:b:p:w:nk" opt; do
  case $opt in
    m) minutes=$OPTARG ;;
    s) every=$OPTARG ;;
    b) build=$OPTARG ;;
    p) preplay=$OPTARG ;;
    w) window=$OPTARG ;;
    n) draw=(--no-draw) ;;
    k) keep=1 ;;
    *) sed -n '2,25p' "$0" >&2; exit 2 ;;
  esac
done
zarn="$build/bin/zarn"
[ -x "$zarn" ] || { echo "soak: no $zarn (build first)" >&2; exit 2; }
work=$(mktemp -d /tmp/zarn-soak-XXXXXX)
log="$work/soak.log"
cleanup() { [ "$keep" = 1 ] || rm -rf "$work"; }
trap cleanup EXIT

export SDL_VIDEODRIVER=offscreen
# The software rasterizer takes every core it sees; a few are enough.
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
if [ "$preplay" -gt 0 ]; then
  echo "soak: playing $preplay races through first (nothing drawn)"
  "$zarn" --headless --no-draw --tour "$preplay" --data-dir "$work/profile" >"$work/preplay.log" 2>&1 ||
    { echo "soak: the play-through failed" >&2; tail -20 "$work/preplay.log" >&2; exit 2; }
fi
echo "soak: $minutes min, a sample every $every s, $zarn --window $window ${draw[*]}, log $log"
"$zarn" --headless --window "$window" "${draw[@]}" --tour 0 --tour-sections A --stats-every "$every" --data-dir "$work/profile" \
  >"$log" 2>&1 &
pid=$!
# Stopped in order (SIGTERM quits through the quit sequence) once the time is up, or killed if it hangs.
seconds=$((minutes * 60))
for ((i = 0; i < seconds; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 1
done
if kill -0 "$pid" 2>/dev/null; then
  kill -TERM "$pid"
  for ((i = 0; i < 30; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 1; done
  kill -0 "$pid" 2>/dev/null && { echo "soak: the game did not quit on SIGTERM" >&2; kill -KILL "$pid"; }
  set +e; wait "$pid"; code=$?; set -e
  [ "$code" = 0 ] || { echo "soak: the game ended with $code" >&2; tail -20 "$log" >&2; exit 2; }
else
  set +e; wait "$pid"; code=$?; set -e
  echo "soak: the game ended early ($code) after $i s" >&2
  tail -20 "$log" >&2
  exit 2
fi
[ "$keep" = 1 ] && echo "soak: kept $work"

awk -v every="$every" -v total="$seconds" '
function field(name,   i) { for (i = 1; i < NF; i++) if ($i == name) return $(i + 1); return -1 }
/^tour: summary shown/ { races++ }
/^tour: lap / { if (!lapAt) lapAt = lastT }
/^stats: t / {
  n++; t[n] = field("t"); lastT = t[n]; rss[n] = field("rss_kb"); fds[n] = field("fds"); r[n] = races
  gb[n] = field("buffers"); gt[n] = field("textures"); gv[n] = field("vertex_arrays")
  gp[n] = field("programs"); gf[n] = field("framebuffers"); gr[n] = field("renderbuffers")
}
/^stats at menu: / {
  m++; mt[m] = field("t"); lastT = mt[m]; mfds[m] = field("fds")
  mg[m] = field("buffers") " " field("textures") " " field("vertex_arrays") " " field("programs") " " \
          field("framebuffers") " " field("renderbuffers")
}
END {
  warm = total / 4
  if (lapAt > warm) warm = lapAt
  printf "\n%6s %10s %5s %8s %8s %8s %8s %8s %8s %6s\n", "t(s)", "rss_kb", "fds", "buffers", "textures", \
         "vaos", "programs", "fbos", "rbos", "races"
  for (i = 1; i <= n; i++)
    printf "%6d %10d %5d %8d %8d %8d %8d %8d %8d %6d\n", t[i], rss[i], fds[i], gb[i], gt[i], gv[i], gp[i], \
           gf[i], gr[i], r[i]
  printf "\nthe menu'"'"'s arrivals (GL buffers textures vaos programs fbos rbos, open files):\n"
  for (i = 1; i <= m; i++) printf "  t %5d  %s  fds %d\n", mt[i], mg[i], mfds[i]
  if (lapAt) printf "races finished: %d; warm-up until %d s (the first lap done at about %d s)\n\n", races, warm, lapAt
  else printf "races finished: %d; warm-up until %d s (the run was too short for a whole lap)\n\n", races, warm
  bad = 0
  if (n < 4 || m < 2) { print "soak: too few samples to judge (" n " timed, " m " at the menu)"; exit 2 }
  # Memory and files against the warm-up.
  warmRss = 0; warmFds = 0; q2 = 0; q4 = 0; after = 0
  for (i = 1; i <= n; i++) {
    if (t[i] <= warm || i == 1) { if (rss[i] > warmRss) warmRss = rss[i]; if (fds[i] > warmFds) warmFds = fds[i]; continue }
    after++
    if (rss[i] > maxAfter) maxAfter = rss[i]
    if (rss[i] > warmRss * 1.05 + 8192) { printf "soak: memory grew: %d kB at %d s, warm-up at most %d kB\n", rss[i], t[i], warmRss; bad = 1 }
    if (fds[i] > warmFds) { printf "soak: open files grew: %d at %d s, warm-up at most %d\n", fds[i], t[i], warmFds; bad = 1 }
    if (t[i] <= total / 2 && rss[i] > q2) q2 = rss[i]
    if (t[i] > total * 3 / 4 && rss[i] > q4) q4 = rss[i]
  }
  if (after == 0) { print "soak: no sample after the warm-up"; exit 2 }
  if (q2 > 0 && q4 > q2 * 1.03 + 4096) { printf "soak: memory creeps: last quarter up to %d kB, second quarter up to %d kB\n", q4, q2; bad = 1 }
  # GL objects at the menu against the warm-up arrivals.
  split("0 0 0 0 0 0", most, " "); warmArrivals = 0; later = 0
  for (i = 1; i <= m; i++) {
    split(mg[i], g, " ")
    if (mt[i] <= warm || warmArrivals < 2) { warmArrivals++; for (k = 1; k <= 6; k++) if (g[k] + 0 > most[k] + 0) most[k] = g[k]; continue }
    later++
    for (k = 1; k <= 6; k++) if (g[k] + 0 > most[k] + 0) { printf "soak: GL objects grew at the menu at %d s: %s, warm-up at most %s %s %s %s %s %s\n", mt[i], mg[i], most[1], most[2], most[3], most[4], most[5], most[6]; bad = 1; break }
  }
  if (later == 0) { print "soak: the menu came up only in the warm-up"; exit 2 }
  if (bad) exit 1
  printf "soak: flat: memory at most %d kB after a warm-up at most %d kB; open files at most %d; GL objects at the menu as in the warm-up (%d arrivals after it)\n", maxAfter, warmRss, warmFds, later
}' "$log"
