#!/usr/bin/env bash
# Regenerates all game content: catalog files, enemy sheets and el.dat, maps, item icons.
set -euo pipefail
cd "$(dirname "$0")"
py=/usr/bin/python3
missing=()
$py -c "import PIL" 2>/dev/null || missing+=(python3-pil)
command -v rsvg-convert >/dev/null || missing+=(librsvg2-bin)
if [ ${#missing[@]} -gt 0 ]; then
    echo "The content tools need these Debian packages: ${missing[*]} (apt-get install them)" >&2
    exit 1
fi
$py gen_data.py
$py gen_roles.py
$py gen_maps.py
$py gen_icons.py
