#!/bin/sh
# Installs what is missing, builds the sanitizer build and runs every test through CTest.
set -eu
cd "$(dirname "$0")/.."
./tools/setup.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
