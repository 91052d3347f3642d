#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only when some are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libpng-dev
    libgles-dev libegl-dev libgl1-mesa-dri
    libtinyxml2-dev rapidjson-dev zlib1g-dev libarchive-dev
    libcurl4-openssl-dev libssl-dev libcli11-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    zip unzip python3
    appstream desktop-file-utils
    libcpp-httplib-dev libsqlite3-dev libpq-dev postgresql wrk
    clang libclang-rt-14-dev
)

# One query for all packages keeps a start with nothing missing quick.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
    sed -n 's/ install ok installed$//p' || true)
missing=()
for p in "${packages[@]}"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
