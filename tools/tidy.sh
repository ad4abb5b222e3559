#!/bin/sh
# clang-tidy over the tree's own C++ files (not third_party/) with the committed .clang-tidy,
# warnings as errors; fails naming each finding. Reads the clang build's compile database
# (configured here when missing) and skips files unchanged since they last passed (cached in
# ~/.cache/mine-tidy). Runs nproc files at once; set TIDY_JOBS to change that.
#
#   tools/tidy.sh [FILE...]
set -eu
cd "$(dirname "$0")/.."
if ! command -v clang-tidy >/dev/null; then
  echo "tidy: clang-tidy is missing (tools/setup.sh installs it)" >&2
  exit 1
fi
if [ ! -f build/clang/compile_commands.json ]; then
  cmake --preset clang >/dev/null
fi
exec python3 tools/tidy.py -p build/clang -j "${TIDY_JOBS:-$(nproc)}" "$@"
