#!/usr/bin/env bash
# Rebuilds the LaTeX fixtures of this directory from their sources, with a
# scratch TeX cache so that nothing of the machine is used or left behind.
set -euo pipefail
cd "$(dirname "$0")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TEXMFVAR=$scratch/var VARTEXFONTS=$scratch/fonts
for name in colour links-dvips links-hypertex links-other outline; do
  # Twice, so that references and the table of contents are resolved.
  latex -interaction=nonstopmode -output-directory="$scratch" "$name.tex" >/dev/null
  latex -interaction=nonstopmode -output-directory="$scratch" "$name.tex" >/dev/null
  cp "$scratch/$name.dvi" .
done
# From a copy in the scratch folder, so that the SyncTeX file names no folder
# of this machine that matters.
cp synctex.tex "$scratch/"
(cd "$scratch" && latex -interaction=nonstopmode -synctex=1 synctex.tex >/dev/null)
cp "$scratch/synctex.dvi" "$scratch/synctex.synctex.gz" .
# The same document with source specials instead of a SyncTeX file.
(cd "$scratch" && latex -interaction=nonstopmode -src-specials -jobname=srcmarks synctex.tex >/dev/null)
cp "$scratch/srcmarks.dvi" .
