#!/usr/bin/env bash
# Configures and builds the game, its tests and benchmarks into build/ (or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$build_dir" --parallel "${JOBS:-$(nproc)}"
