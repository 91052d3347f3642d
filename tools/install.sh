#!/usr/bin/env bash
# Installs the game like a Linux application, or takes it away again:
#   tools/install.sh [PREFIX]              builds the game and installs it into PREFIX (~/.local)
#   tools/install.sh --uninstall [PREFIX]  removes what an install put into PREFIX
#   tools/install.sh --no-build [PREFIX]   installs the game as build/ ($BUILD_DIR) holds it
# DESTDIR, as for `cmake --install`, stages the files under another root (a package's tree):
# the installed game still looks for its assets in PREFIX.
set -euo pipefail
# A PREFIX named relative to the folder the script is started from, as for any command.
started_in=$PWD
# Through a link too: the checkout of the script itself.
cd "$(dirname "$(readlink -f "$0")")/.."

usage() {
    echo "usage: tools/install.sh [--uninstall | --no-build] [PREFIX]" >&2
    exit 2
}

uninstall=0
build_first=1
prefix=
for argument in "$@"; do
    case "$argument" in
        --uninstall) uninstall=1 ;;
        --no-build) build_first=0 ;;
        -*) usage ;;
        *) [ -z "$prefix" ] || usage; prefix=$argument ;;
    esac
done
# One spelling of each path: "~/.local/" (as completion writes it), "~/./.local" and
# "~/.local" are one prefix, and the lists of an install made with any of them are read by
# an uninstall given any other.
plain_path() {
    local path=$1
    path="$path/"
    while [[ $path == */./* ]]; do path=${path//\/.\//\/}; done
    while [[ $path == *//* ]]; do path=${path//\/\//\/}; done
    [ "$path" = / ] || path=${path%/}
    printf '%s' "$path"
}

prefix=${prefix:-$HOME/.local}
case "$prefix" in /*) ;; *) prefix="$started_in/$prefix" ;; esac
prefix=$(plain_path "$prefix")
root=${DESTDIR:-}
# What an install put in place, one path under PREFIX a line: an uninstall removes exactly
# those, whatever version of the game it is run from.
record="$root$prefix/share/meadow-archer/installed-files.txt"
# The folders the install made, where there were none: an uninstall removes those it leaves
# empty. A list of its own, itself in the files' list, which older uninstalls read.
folders_record="$root$prefix/share/meadow-archer/installed-folders.txt"

# A cache the desktop keeps of the icons or the launcher entries goes stale with the install
# and is refreshed; where there is none the desktop reads the folders themselves, and making
# one would leave a file behind that the uninstall cannot call its own. A staged tree is the
# package manager's to refresh.
refresh_caches() {
    [ -z "$root" ] || return 0
    if command -v gtk-update-icon-cache >/dev/null &&
        [ -f "$prefix/share/icons/hicolor/icon-theme.cache" ]; then
        gtk-update-icon-cache -q -t "$prefix/share/icons/hicolor" || true
    fi
    if command -v update-desktop-database >/dev/null &&
        [ -f "$prefix/share/applications/mimeinfo.cache" ]; then
        update-desktop-database -q "$prefix/share/applications" || true
    fi
}

if [ "$uninstall" = 1 ]; then
    [ -f "$record" ] || {
        echo "Meadow Archer is not installed in $root$prefix (no $record)" >&2
        exit 1
    }
    folders=
    [ ! -f "$folders_record" ] || folders=$(cat -- "$folders_record")
    while IFS= read -r file || [ -n "$file" ]; do
        # Only what lies under the prefix: a damaged record removes nothing else.
        file=$(plain_path "$file")
        case "$file" in "$prefix"/*) ;; *) continue ;; esac
        case "$file" in */../* | */..) continue ;; esac
        rm -f -- "$root$file"
    done <"$record"
    rm -f -- "$record"
    # Deepest first; a folder that holds something else now stays.
    printf '%s\n' "$folders" | sort -r | while IFS= read -r folder; do
        folder=$(plain_path "$folder")
        case "$folder" in "$prefix"/*) ;; *) continue ;; esac
        case "$folder" in */../* | */..) continue ;; esac
        rmdir -- "$root$folder" 2>/dev/null || true
    done
    # The game's own folder goes whole; the shared ones (bin, icons, applications) stay.
    if [ -d "$root$prefix/share/meadow-archer" ]; then
        find "$root$prefix/share/meadow-archer" -depth -type d -empty -delete
    fi
    refresh_caches
    echo "Removed Meadow Archer from $root$prefix."
    exit 0
fi

build=${BUILD_DIR:-build}
if [ "$build_first" = 1 ]; then
    BUILD_SET=player BUILD_TARGET=meadow-archer BUILD_QUIET=1 tools/build.sh
fi
# Installed first into a folder of its own, so the list of what it put in place is exact (the
# build's manifest is shared by every install from that build), then moved where it belongs.
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
DESTDIR="$staging" cmake --install "$build" --prefix "$prefix" >/dev/null
mkdir -p "$staging$prefix/share/meadow-archer" "$root$prefix"
# An install over an earlier one keeps the earlier one's list: those folders are there now.
{
    [ ! -f "$folders_record" ] || cat -- "$folders_record"
    (cd "$staging$prefix" && find . -mindepth 1 -type d) | sed 's|^\.||' |
        while IFS= read -r folder; do
            [ -d "$root$prefix$folder" ] || printf '%s\n' "$prefix$folder"
        done
} | sort -u >"$staging$prefix/share/meadow-archer/installed-folders.txt"
(cd "$staging$prefix" && find . -type f -o -type l) | sed 's|^\.||' | sort |
    while IFS= read -r file; do printf '%s\n' "$prefix$file"; done \
        >"$staging$prefix/share/meadow-archer/installed-files.txt"
cp -a "$staging$prefix/." "$root$prefix/"
refresh_caches
if [ -n "$root" ]; then
    echo "Staged in $root$prefix for installing into $prefix."
else
    echo "Installed in $prefix: run $prefix/bin/meadow-archer, or find Meadow Archer among the games."
fi
