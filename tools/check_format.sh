#!/bin/sh
# Fails, naming each file, when a tracked C++ file differs from what the committed
# .clang-format makes of it (the vendored third_party/ code keeps its own style).
set -eu
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' ':!:third_party/**' | xargs -0 clang-format --dry-run --Werror
echo "check_format: every C++ file is formatted"
