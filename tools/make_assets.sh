#!/usr/bin/env bash
# Regenerates everything under assets/ that the art pipeline owns, and the contact sheet.
# Needs Debian's python3-pil and the font packages listed in tools/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! /usr/bin/python3 -c "import PIL" 2>/dev/null; then
    echo "install first: apt-get install python3-pil" >&2
    exit 2
fi
exec /usr/bin/python3 tools/make_assets.py "$@"
