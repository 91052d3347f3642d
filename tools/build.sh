#!/usr/bin/env bash
# Configures and builds the game, its tests and benchmarks into build/ (or $BUILD_DIR).
# BUILD_TARGET builds one target only; BUILD_QUIET=1 hides Ninja's progress lines.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
build_dir=${BUILD_DIR:-build}
build_type=${BUILD_TYPE:-RelWithDebInfo}
# Configuring again rewrites nothing that matters, but it is not free: it runs for a new
# folder, new options or another build type. Ninja re-runs CMake itself when a list changes.
if [ $# -gt 0 ] || [ ! -f "$build_dir/build.ninja" ] ||
    ! grep -qxF "CMAKE_BUILD_TYPE:STRING=$build_type" "$build_dir/CMakeCache.txt"; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "$@" >/dev/null
fi
args=(--build "$build_dir" --parallel "${JOBS:-$(nproc)}")
[ -z "${BUILD_TARGET:-}" ] || args+=(--target "$BUILD_TARGET")
if [ "${BUILD_QUIET:-0}" = 1 ]; then
    # Compiler messages still show; Ninja's progress and its "no work to do" do not.
    cmake "${args[@]}" -- --quiet | { grep -vx 'ninja: no work to do.' || true; }
else
    cmake "${args[@]}"
fi
