#!/bin/bash
# Prints where the game stands against its speed and memory targets: one row per figure,
# measured now on this machine, next to its target. Builds the release preset first (the
# game and the benchmarks), then runs the benchmarks of bench/ (the real game scene) and
# the game program itself, all on two cores (taskset -c 0,1) as on a small phone.
#
#   tools/bench.sh [--runs N]    # N runs of each whole-process figure, median (default 5)
#
# Rows from whole-process runs (start-up, autoplay speed, memory) time build/release/mine
# with its own options. The machine may be shared: figures are medians, and a loaded
# machine shows slower ones.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    *) echo "usage: $0 [--runs N]" >&2; exit 2 ;;
  esac
done

cmake --preset release >/dev/null
cmake --build --preset release -j3 --target mine mine_bench >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/mine-figures-XXXXXX")
trap 'rm -rf "$work"' EXIT
cores="taskset -c 0,1"
export ALSOFT_DRIVERS=null

# Seconds of wall time of one run of the game with the save directory DIR.
wall_in() {
  local dir="$1" start end
  shift
  start=$(date +%s.%N)
  "$@" --save-dir "$dir" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}

# The same on a fresh save directory (a first launch).
wall() {
  local dir
  dir=$(mktemp -d "$work/run-XXXXXX")
  wall_in "$dir" "$@"
  rm -rf "$dir"
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

echo "measuring: benchmarks of the game scene ..." >&2
SDL_VIDEODRIVER=offscreen $cores build/release/mine_bench --benchmark_format=json \
  --benchmark_out="$work/bench.json" --benchmark_out_format=json >/dev/null 2>"$work/bench.err" || {
  cat "$work/bench.err" >&2
  exit 1
}

# Start-up as a player launches again: the store is there from a first run.
echo "measuring: start-up, $runs runs each ..." >&2
saves="$work/saves"
mkdir -p "$saves"
wall_in "$saves" build/release/mine --headless --frames 1 >/dev/null
headless=$(for _ in $(seq "$runs"); do wall_in "$saves" $cores build/release/mine --headless --frames 1; done | median)
window=$(for _ in $(seq "$runs"); do
  SDL_VIDEODRIVER=offscreen wall_in "$saves" $cores build/release/mine --frames 1
done | median)

echo "measuring: headless autoplay, 600 s of game time ..." >&2
autoplay=$(wall $cores build/release/mine --headless --autoplay --seed 7 --seconds 600)

echo "measuring: resident memory of an offscreen run over 10 s ..." >&2
dir=$(mktemp -d "$work/run-XXXXXX")
SDL_VIDEODRIVER=offscreen $cores build/release/mine --frames 100000000 --save-dir "$dir" \
  >/dev/null 2>&1 &
pid=$!
rss_first=0
rss_max=0
for i in $(seq 20); do
  sleep 0.5
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  [ "$i" = 2 ] && rss_first=$rss
  [ "$rss" -gt "$rss_max" ] && rss_max=$rss
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

python3 - "$work/bench.json" "$headless" "$window" "$autoplay" "$rss_first" "$rss_max" <<'PY'
import json, sys

bench = {b["name"].split("/")[0] + ("/" + b["name"].split("/")[1] if b["name"].count("/") > 1 else ""): b
         for b in json.load(open(sys.argv[1]))["benchmarks"]}
headless, window, autoplay = (float(v) for v in sys.argv[2:5])
rss_first, rss_max = (int(v) / 1024 for v in sys.argv[5:7])

def counter(name, key):
    b = bench.get(name)
    if not b or key not in b:
        return None
    return b[key]

def ms(v):
    return "n/a" if v is None else f"{v:.2f} ms"

draw = counter("BM_HeavySceneOffscreen", "draw_calls")
frame = counter("BM_HeavySceneOffscreen", "frame_p50_ms")
rows = [
    ("draw calls per frame, stage 19, 200 pieces, 90 bundles, 3 AI miners (offscreen)",
     "n/a" if draw is None else f"{draw:.0f}", "<= 40"),
    ("software-rendered frame, 540x960, 2 cores, same scene (p50, drawing finished)",
     ms(frame), "<= 16 ms"),
    ("  frame to frame in the game's loop (one frame queued, drawing overlaps logic; p50)",
     ms(counter("BM_HeavySceneOffscreen", "loop_p50_ms")), ""),
    ("cold start to the first window frame (offscreen, whole process, store there)",
     f"{window * 1000:.0f} ms", "<= 400 ms"),
    ("headless start to the first frame (whole process, store there)", f"{headless * 1000:.0f} ms", "<= 60 ms"),
    ("  in-process: empty world to the end of the first frame (p50)",
     ms(counter("BM_GameSceneToFirstFrame/0", "start_p50_ms")), ""),
    ("headless autoplay, game time per wall time", f"{600 / autoplay:.0f}x", ">= 1500x"),
    ("heap allocations per frame, heavy scene, autoplay (after a minute)",
     f"{counter('BM_HeavySceneAutoplay', 'allocs_per_frame'):.3f}", "0"),
    ("heap allocations per frame, heavy scene, no input (after a minute)",
     f"{counter('BM_HeavySceneHeadless', 'allocs_per_frame'):.3f}", "0"),
    ("  the same while warming, 10 s from the third second (autoplay / no input)",
     f"{counter('BM_HeavySceneAutoplay', 'allocs_per_frame_warming'):.3f} / "
     f"{counter('BM_HeavySceneHeadless', 'allocs_per_frame_warming'):.3f}", ""),
    ("  logic per frame, heavy scene, autoplay (p50 / p99)",
     f"{ms(counter('BM_HeavySceneAutoplay', 'logic_p50_ms'))} / "
     f"{ms(counter('BM_HeavySceneAutoplay', 'logic_p99_ms'))}", ""),
    ("resident memory of an offscreen run, 2 cores (at 1 s / most in 10 s)",
     f"{rss_first:.0f} / {rss_max:.0f} MiB", "flat, < 200 MiB"),
    ("longest main-thread stall from saving (2500 saves 2 ms apart, a pause every 250)",
     ms(counter("BM_SaveStall", "save_max_ms")), "<= 1 ms"),
    ("navigation rebuild at scene start (first build of the layout)",
     ms(counter("BM_NavRebuildOfTheGameScene", "first_build_ms")), "<= 4 ms"),
    ("  rebuild of a layout built before (p50)",
     ms(counter("BM_NavRebuildOfTheGameScene", "build_p50_ms")), ""),
    ("  the same layout built with Recast (not baked)",
     ms(counter("BM_NavRebuildOfTheGameScene", "recast_build_ms")), ""),
]
width = max(len(r[0]) for r in rows)
print(f"{'figure':<{width}}  {'now':>18}  target")
for name, now, target in rows:
    print(f"{name:<{width}}  {now:>18}  {target}")
PY
