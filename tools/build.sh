#!/usr/bin/env bash
# Configures and builds the game, its tests and benchmarks into build/ (or $BUILD_DIR).
# BUILD_TARGET builds one target only; BUILD_QUIET=1 hides Ninja's progress lines.
# BUILD_SET=player (./play.sh) installs only the game's packages and configures a new build
# folder without the tests, benchmarks and leaderboard service; a folder configured already
# is kept as it is, since every configuration has the game.
set -euo pipefail
cd "$(dirname "$0")/.."
build_set=${BUILD_SET:-all}
tools/deps.sh "$build_set"
build_dir=${BUILD_DIR:-build}
build_type=${BUILD_TYPE:-RelWithDebInfo}
cache=$build_dir/CMakeCache.txt
options=()
if [ "$build_set" = player ]; then
    options=(-DMEADOW_BUILD_TESTS=OFF -DMEADOW_BUILD_BENCH=OFF -DMEADOW_BUILD_SERVER=OFF)
elif [ -f "$cache" ] && grep -qxF "MEADOW_BUILD_SERVER:BOOL=OFF" "$cache"; then
    # A folder ./play.sh configured: the whole build wants everything back.
    options=(-DMEADOW_BUILD_TESTS=ON -DMEADOW_BUILD_BENCH=ON -DMEADOW_BUILD_SERVER=ON)
fi
# Configuring again rewrites nothing that matters, but it is not free: it runs for a new
# folder, new options or another build type. Ninja re-runs CMake itself when a list changes.
if [ $# -gt 0 ] || [ ! -f "$build_dir/build.ninja" ] ||
    ! grep -qxF "CMAKE_BUILD_TYPE:STRING=$build_type" "$cache" ||
    { [ "$build_set" != player ] && [ ${#options[@]} -gt 0 ]; }; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
        ${options[@]+"${options[@]}"} "$@" >/dev/null
fi
args=(--build "$build_dir" --parallel "${JOBS:-$(nproc)}")
[ -z "${BUILD_TARGET:-}" ] || args+=(--target "$BUILD_TARGET")
if [ "${BUILD_QUIET:-0}" = 1 ]; then
    # Compiler messages still show; Ninja's progress and its "no work to do" do not.
    cmake "${args[@]}" -- --quiet | { grep -vx 'ninja: no work to do.' || true; }
else
    cmake "${args[@]}"
fi
