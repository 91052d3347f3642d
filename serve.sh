#!/usr/bin/env bash
# Builds the leaderboard service when needed and runs it on 127.0.0.1:8765 with its SQLite
# file in ~/.local/share/meadow-leaderboard/. Extra arguments go to the service (--help).
set -euo pipefail
cd "$(dirname "$0")"
BUILD_TARGET=meadow-leaderboard BUILD_QUIET=1 tools/build.sh
exec build/bin/meadow-leaderboard "$@"
