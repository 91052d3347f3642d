#!/usr/bin/env bash
# Builds the game when needed and plays it. Extra arguments go to the game.
set -euo pipefail
# Through a link too (the script linked into ~/bin): the folder of the script itself.
cd "$(dirname "$(readlink -f "$0")")"
# Only the game itself, with only the packages it needs (not the tests' and the service's);
# compiler messages still show, progress lines do not.
BUILD_SET=player BUILD_TARGET=meadow-archer BUILD_QUIET=1 tools/build.sh
exec build/bin/meadow-archer "$@"
