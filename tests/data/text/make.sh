#!/usr/bin/env bash
# Rebuilds the text fixtures: each NAME.tex becomes NAME.dvi (latex, Computer
# Modern and ec fonts as PK files) and NAME.pdftotext.txt, the text that
# pdftotext -raw gives of the same source run through pdflatex with Latin
# Modern. Needs latex, pdflatex, lmodern and poppler-utils. TeX's caches go to
# a scratch directory that is removed afterwards.
set -euo pipefail
cd "$(dirname "$0")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TEXMFVAR="$scratch/var" VARTEXFONTS="$scratch/fonts"
for tex in *.tex; do
  name=${tex%.tex}
  latex -interaction=nonstopmode -output-directory="$scratch" "$tex" >/dev/null
  pdflatex -interaction=nonstopmode -output-directory="$scratch" "$tex" >/dev/null
  cp "$scratch/$name.dvi" .
  case $name in *_text) pdftotext -raw "$scratch/$name.pdf" "$name.pdftotext.txt" ;; esac
done
