#!/usr/bin/env bash
# Builds everything and runs the whole test suite. Prints a short summary (what was built,
# how many tests passed, every failure in full); the whole output goes to a log it names.
# Exits non-zero when the build or any test fails.
set -euo pipefail
cd "$(dirname "$0")"
build_dir=${BUILD_DIR:-build}
mkdir -p "$build_dir"
log=$build_dir/test.log
: >"$log"

# Runs a command with its output appended to the log; returns the command's status.
logged() {
    echo "\$ $*" >>"$log"
    "$@" >>"$log" 2>&1
}

if ! logged tools/build.sh; then
    echo "Build FAILED:"
    # Ninja's own report of the failed steps, or the configure errors when it never ran.
    if grep -q '^FAILED:' "$log"; then
        sed -n '/^FAILED:/,$p' "$log"
    else
        tail -40 "$log"
    fi
    echo "Full log: $log"
    exit 1
fi
steps=$(grep -cE '^\[[0-9]+/[0-9]+\] ' "$log" || true)
linked=$(sed -nE 's|^\[[0-9]+/[0-9]+\] Linking CXX executable bin/(.*)$|\1|p' "$log" | paste -sd' ')
if [ "$steps" -eq 0 ] || grep -q '^ninja: no work to do' "$log"; then
    echo "Built: nothing changed"
else
    echo "Built: $steps steps${linked:+; linked $linked}"
fi

status=0
junit=$PWD/$build_dir/test-results.xml
logged ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 600 \
    --output-junit "$junit" || status=1
tools/test_report.py "$junit" || status=1
echo "Full log: $log"
exit $status
