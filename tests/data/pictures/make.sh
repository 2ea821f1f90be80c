#!/usr/bin/env bash
# Rebuilds pictures.dvi from its source, with a scratch TeX cache so that nothing of the machine is
# used or left behind (needs the Debian packages texlive-pictures, texlive-pstricks and
# texlive-latex-extra).
set -euo pipefail
cd "$(dirname "$0")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TEXMFVAR=$scratch/var VARTEXFONTS=$scratch/fonts
for name in pictures textpage; do
  latex -interaction=nonstopmode -output-directory="$scratch" "$name.tex" >/dev/null
  cp "$scratch/$name.dvi" .
done
