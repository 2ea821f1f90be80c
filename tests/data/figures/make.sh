#!/usr/bin/env bash
# Rebuilds figturn.dvi, figclip.dvi and loops.dvi from their sources, with a scratch TeX cache so that nothing of the machine is
# used or left behind.
set -euo pipefail
cd "$(dirname "$0")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TEXMFVAR=$scratch/var VARTEXFONTS=$scratch/fonts
for name in figturn figclip loops flood; do
  latex -interaction=nonstopmode -output-directory="$scratch" "$name.tex" >/dev/null
  cp "$scratch/$name.dvi" .
done
