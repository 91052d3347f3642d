#!/usr/bin/env bash
# Builds the game and installs it like a Linux application, into ~/.local unless a prefix is
# given: tools/install.sh [PREFIX]. The game then starts from the desktop's launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=${1:-$HOME/.local}
BUILD_TARGET=meadow-archer tools/build.sh
cmake --install "${BUILD_DIR:-build}" --prefix "$prefix"
# Launchers pick the new icon and entry up sooner when their caches are refreshed.
if command -v gtk-update-icon-cache >/dev/null; then
    gtk-update-icon-cache -q -t "$prefix/share/icons/hicolor" || true
fi
if command -v update-desktop-database >/dev/null; then
    update-desktop-database -q "$prefix/share/applications" || true
fi
echo "Installed in $prefix: run $prefix/bin/meadow-archer, or find Meadow Archer among the games."
