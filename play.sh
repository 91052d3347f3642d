#!/usr/bin/env bash
# Builds the game when needed and plays it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/build.sh
exec build/bin/meadow-archer "$@"
