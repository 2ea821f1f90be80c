#!/usr/bin/env bash
# Installs the Debian packages that building and testing Foliovue need.
# As root it installs what is missing; otherwise it prints the command to run.
set -euo pipefail

packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev libicu-dev poppler-utils
          libpng-dev libcairo2-dev texlive-latex-base
          desktop-file-utils man-db appstream
          libkpathsea-dev libsynctex-dev libfreetype-dev texlive-binaries texlive-base dvipng lmodern texlive-fonts-recommended cm-super
          ghostscript texlive-pictures texlive-pstricks texlive-latex-extra)
# With --bench, also what bench/peers.py needs to measure against the peers
# (never used by the tests).
if [ "${1:-}" = "--bench" ]; then
  packages+=(python3 python3-numpy xvfb time gcc libx11-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "Foliovue needs these Debian packages: ${missing[*]}" >&2
  echo "Run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
