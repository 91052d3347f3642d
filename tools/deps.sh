#!/usr/bin/env bash
# Installs the Debian packages that are missing, in one of two sets:
#   tools/deps.sh player   what building and playing the game needs (./play.sh)
#   tools/deps.sh          that and everything the tests, benchmarks, fuzz targets and the
#                          leaderboard service need (./test.sh, .ci/run, tools/build.sh)
set -euo pipefail

player_packages=(
    build-essential cmake ninja-build pkg-config ccache
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libpng-dev
    libgles-dev libegl-dev libgl1-mesa-dri
    libtinyxml2-dev rapidjson-dev zlib1g-dev libarchive-dev
    libcurl4-openssl-dev libssl-dev libcli11-dev
)
developer_packages=(
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    zip unzip python3
    appstream desktop-file-utils
    libcpp-httplib-dev libsqlite3-dev libpq-dev postgresql wrk
    clang libclang-rt-14-dev
)
case "${1:-all}" in
player) packages=("${player_packages[@]}") ;;
all) packages=("${player_packages[@]}" "${developer_packages[@]}") ;;
*) echo "usage: tools/deps.sh [player|all]" >&2; exit 2 ;;
esac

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
