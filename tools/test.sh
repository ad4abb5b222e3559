#!/bin/sh
# Installs what is missing, builds the sanitizer build and runs every test through CTest;
# then the web build's tests (tools/test_web.sh; MINE_NO_WEB=1 leaves them out).
set -eu
cd "$(dirname "$0")/.."
./tools/setup.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
if [ "${MINE_NO_WEB:-0}" != 1 ]; then
  ./tools/test_web.sh
fi
