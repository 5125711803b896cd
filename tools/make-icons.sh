#!/bin/bash
# Renders the PNGs of the icons from their SVG sources (needs rsvg-convert,
# package librsvg2-bin):
# - the application icon packaging/icons/ezh-signals.svg at the sizes the
#   desktop asks for;
# - the command icons src/ui/common/icons/*.svg, drawn on a 16 x 16 grid, at
#   16 and 24 pixels (the toolbars' sizes) and twice those for high-density
#   screens;
# - the project kind pictures src/ui/project/icons/*.svg, drawn on a 48 x 48
#   grid, at 48 and 96 pixels.
# The window program takes them from Qt resources, so it needs no SVG
# plugin at run time (the Windows Qt has none).
# The PNGs are committed, so the build itself does not need rsvg-convert;
# run this after changing an SVG.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

icons="$root/packaging/icons"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$icons/$size"
    rsvg-convert -w "$size" -h "$size" "$icons/ezh-signals.svg" -o "$icons/$size/ezh-signals.png"
done

# render FOLDER SIZE...: every FOLDER/NAME.svg to FOLDER/SIZE/NAME.png.
render() {
    local folder="$1" size svg
    shift
    for size in "$@"; do
        mkdir -p "$folder/$size"
        for svg in "$folder"/*.svg; do
            rsvg-convert -w "$size" -h "$size" "$svg" -o "$folder/$size/$(basename "$svg" .svg).png"
        done
    done
}
render "$root/src/ui/common/icons" 16 24 32 48
render "$root/src/ui/project/icons" 48 96
