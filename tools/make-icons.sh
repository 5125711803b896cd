#!/bin/bash
# Renders the PNGs of the icons from their SVG sources (needs rsvg-convert,
# package librsvg2-bin):
# - the application icon packaging/icons/ezh-signals.svg at the sizes the
#   desktop asks for;
# - the command icons src/ui/common/icons/*.svg, drawn on a 16 x 16 grid, at
#   16 and 24 pixels (the toolbars' sizes) and twice those for high-density
#   screens. The window program takes them from a Qt resource, so it needs no
#   SVG plugin at run time (the Windows Qt has none).
# The PNGs are committed, so the build itself does not need rsvg-convert;
# run this after changing an SVG.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

icons="$root/packaging/icons"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$icons/$size"
    rsvg-convert -w "$size" -h "$size" "$icons/ezh-signals.svg" -o "$icons/$size/ezh-signals.png"
done

commands="$root/src/ui/common/icons"
for size in 16 24 32 48; do
    mkdir -p "$commands/$size"
    for svg in "$commands"/*.svg; do
        name="$(basename "$svg" .svg)"
        rsvg-convert -w "$size" -h "$size" "$svg" -o "$commands/$size/$name.png"
    done
done
