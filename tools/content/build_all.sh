#!/usr/bin/env bash
# Regenerates all game content: catalog files, enemy sheets and el.dat, maps, item icons.
set -euo pipefail
cd "$(dirname "$0")"
py=/usr/bin/python3
$py gen_data.py
$py gen_roles.py
$py gen_maps.py
$py gen_icons.py
