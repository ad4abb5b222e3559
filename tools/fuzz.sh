#!/bin/sh
# Builds the fuzz targets with clang's libFuzzer (ASan + UBSan) and runs each for SECONDS
# (default 20), starting from the seeds in fuzz/corpus/<target>/ and the tokens of
# fuzz/<target>.dict where there is one. The inputs a run finds are kept in
# build/clang/fuzz/corpus/ for the next run; a crash, a sanitizer report or a failed check
# stops that target, leaves its input in build/clang/fuzz/ and fails the script.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]     e.g. tools/fuzz.sh 600 script_fuzz
#
# Set FUZZ_JOBS to run that many targets at once (default 1; the build uses -j$FUZZ_JOBS too
# unless CMAKE_BUILD_PARALLEL_LEVEL is set).
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-20}"
[ $# -gt 0 ] && shift
jobs="${FUZZ_JOBS:-1}"

./tools/setup.sh
cmake --preset clang >/dev/null
cmake --build --preset clang --target fuzzers -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}"

out="build/clang/fuzz"
if [ $# -gt 0 ]; then
  targets="$*"
else
  targets=$(cd "$out" && ls -- *_fuzz)
fi

run_one() {
  name="$1"
  seeds="fuzz/corpus/${name%_fuzz}"
  found="$out/corpus/${name%_fuzz}"
  mkdir -p "$found"
  dict=""
  [ -f "fuzz/${name%_fuzz}.dict" ] && dict="-dict=fuzz/${name%_fuzz}.dict"
  # Inputs up to 64 KiB; an input that takes over 10 s or 2 GB is a finding too.
  if ASAN_OPTIONS="detect_leaks=1:abort_on_error=0" \
     "$out/$name" $dict -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$out/$name-" "$found" "$seeds" \
       > "$out/$name.log" 2>&1; then
    echo "fuzz: $name: $(grep -m1 'stat::number_of_executed_units' "$out/$name.log" | awk '{print $2}') inputs, nothing found"
  else
    echo "fuzz: $name FAILED; its log is $out/$name.log:"
    grep -E 'ERROR|SUMMARY|check failed|runtime error|Test unit written' "$out/$name.log" | head -20
    return 1
  fi
}

status=0
running=0
pids=""
for t in $targets; do
  if [ "$jobs" -le 1 ]; then
    run_one "$t" || status=1
  else
    run_one "$t" &
    pids="$pids $!"
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      for p in $pids; do wait "$p" || status=1; done
      pids=""
      running=0
    fi
  fi
done
for p in $pids; do wait "$p" || status=1; done
exit $status
