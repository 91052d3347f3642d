#!/usr/bin/env bash
# Regenerates everything under assets/ that the art pipeline owns, and the contact sheet.
# Needs Debian's python3-pil and the font packages listed in tools/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
exec /usr/bin/python3 tools/make_assets.py "$@"
