#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs one of them over its corpus:
#   tools/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   tools/fuzz.sh list
#   tools/fuzz.sh build
# Seeds are read from fuzz/corpus/TARGET; new inputs go to build-fuzz/corpus/TARGET and crashes
# to build-fuzz/artifacts/. FUZZ_NO_BUILD=1 skips the build (runs in parallel after one build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD_DIR:-build-fuzz}
if [ "${1:-}" = list ]; then
    sed -n '/^set(MEADOW_FUZZ_TARGETS/,/)/p' fuzz/CMakeLists.txt | tr -d '()' | tr ' ' '\n' |
        grep -v -e '^set$' -e MEADOW_FUZZ_TARGETS -e '^$'
    exit 0
fi
if [ "${1:-}" != build ]; then
    [ $# -ge 2 ] || { echo "usage: tools/fuzz.sh TARGET SECONDS [options] | list | build" >&2; exit 2; }
    target=$1
    seconds=$2
    shift 2
    [ -f "fuzz/$target.cpp" ] || { echo "no fuzz target $target (tools/fuzz.sh list)" >&2; exit 2; }
fi

if [ -z "${FUZZ_NO_BUILD:-}" ]; then
    tools/deps.sh
    if [ ! -f "$build/build.ninja" ]; then
        # Line tables are all that a crash report needs of the debug information.
        CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
            -DMEADOW_FUZZ=ON -DMEADOW_BUILD_TESTS=OFF -DMEADOW_BUILD_BENCH=OFF >/dev/null
    fi
    cmake --build "$build" --target fuzz_targets --parallel "${JOBS:-$(nproc)}"
fi
[ "${1:-}" != build ] || exit 0

mkdir -p "$build/corpus/$target" "$build/artifacts"
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3
         -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-")
[ -f "fuzz/dict/$target.dict" ] && options+=(-dict="fuzz/dict/$target.dict")
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$PWD/fuzz/ubsan.supp
exec "$build/bin/fuzz_$target" "${options[@]}" "$@" "$build/corpus/$target" "fuzz/corpus/$target"
