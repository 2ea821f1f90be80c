#!/usr/bin/env bash
# Rebuilds transforms.dvi from its source, with a scratch TeX cache so that
# nothing of the machine is used or left behind.
set -euo pipefail
cd "$(dirname "$0")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TEXMFVAR=$scratch/var VARTEXFONTS=$scratch/fonts
latex -interaction=nonstopmode -output-directory="$scratch" transforms.tex >/dev/null
cp "$scratch/transforms.dvi" .
