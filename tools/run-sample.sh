#!/usr/bin/env bash
# Builds Foliovue and shows the bundled sample document: in the viewer's window
# where there is a display, otherwise rendered to a PNG file.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target foliovue-render $( [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && echo foliovue )

# A profile of its own, pointing at the bundled fonts (which the build copies
# from the fixture tree), so the user's stays
# untouched; its saved parameters give the page a margin of 0.3 inch.
ini=$root/build/sample.ini
cat > "$ini" <<INI
[foliovue]
fontpath=$root/build/data/pk/
subfile=$root/samples/fonts.sub
params=10 3.000000e-01 3.000000e-01
INI

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  FOLIOVUE_INI=$ini exec build/foliovue "$root/samples/sample.dvi"
fi
png=$root/build/sample.png
echo "No display: rendering the first page to a PNG instead."
build/foliovue-render --ini "$ini" -o "$png" "$root/samples/sample.dvi"
echo "Wrote $png"
