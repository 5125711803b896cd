#!/bin/bash
# Renders the application icon's PNG sizes from packaging/icons/ezh-signals.svg
# (needs rsvg-convert, package librsvg2-bin). The PNGs are committed, so the
# build itself does not need it; run this after changing the SVG.
set -euo pipefail
icons="$(cd "$(dirname "${BASH_SOURCE[0]}")/../packaging/icons" && pwd)"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$icons/$size"
    rsvg-convert -w "$size" -h "$size" "$icons/ezh-signals.svg" -o "$icons/$size/ezh-signals.png"
done
