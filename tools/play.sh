#!/bin/sh
# Installs what is missing, builds the release and starts the game. Options pass through.
set -eu
cd "$(dirname "$0")/.."
./tools/setup.sh
cmake --preset release
cmake --build --preset release
exec ./build/release/mine "$@"
