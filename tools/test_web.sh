#!/bin/sh
# The web build's tests: the engine and economy tests as WebAssembly under node; a seeded
# autoplayed run compared frame for frame with the desktop build's (build/asan/mine, which
# tools/test.sh builds first); then the page in a phone-sized headless chromium (first
# frame, touch, saves across a reload, an offline start, the portrait view on a wide
# window). What it builds is cached: the libraries in ~/.cache/mine-web
# (tools/setup_web.sh), npm's downloads in its own cache.
set -eu
cd "$(dirname "$0")/.."
start=$(date +%s)
stamp() { echo "test_web: $1 after $(($(date +%s) - start)) s"; }

./tools/setup_web.sh
stamp "libraries ready"
export NODE_PATH=/usr/share/nodejs
jobs="${MINE_WEB_JOBS:-$(nproc)}"
[ "$jobs" -gt 4 ] && jobs=4
cmake --preset web
cmake --build --preset web -j "$jobs"
stamp "web build done"
ctest --preset web
stamp "wasm tests done"

cd tests/web
npm ci --no-audit --no-fund --prefer-offline
MINE_SITE="$(cd ../../build/web/site && pwd)" node --test determinism.test.mjs page.test.mjs
stamp "replay and page tests done"
