#!/usr/bin/env bash
# Installs the build in BUILD_DIR into a scratch prefix and checks the tree as
# a desktop and a packager see it: stripped programs that answer --help and
# --version, a valid desktop entry, the icons at every size, manual pages that
# man reads without a warning, the documentation and the bundled fonts.
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/foliovue-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for program in foliovue foliovue-render; do
  file=$prefix/bin/$program
  [ -x "$file" ] || { fail "$file missing"; continue; }
  readelf -S "$file" | grep -q '\.symtab' && fail "$program is not stripped"
  readelf -S "$file" | grep -q '\.debug_info' && fail "$program keeps debugging information"
  for flag in --version -V; do
    "$file" $flag | grep -qx "$program [0-9.]*" || fail "$program $flag"
  done
  for flag in --help -h; do
    "$file" $flag | grep -q "^Usage: $program" || fail "$program $flag"
  done
done

desktop=$prefix/share/applications/foliovue.desktop
if [ -f "$desktop" ]; then
  out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
  [ -n "$out" ] && fail "desktop-file-validate says: $out"
  for line in "GenericName=DVI Viewer" "Exec=foliovue %f" "MimeType=application/x-dvi;" "Icon=foliovue"; do
    grep -qxF "$line" "$desktop" || fail "desktop entry lacks $line"
  done
else
  fail "$desktop missing"
fi

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'
}
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/foliovue.png
  if [ -f "$icon" ]; then
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
  else
    fail "$icon missing"
  fi
done
svg=$prefix/share/icons/hicolor/scalable/apps/foliovue.svg
grep -q '<svg ' "$svg" 2>/dev/null || fail "$svg missing or not SVG"

for page in foliovue foliovue-render; do
  man_file=$prefix/share/man/man1/$page.1
  [ -f "$man_file" ] || { fail "$man_file missing"; continue; }
  text=$(MANWIDTH=80 man --warnings -l "$man_file" 2>"$prefix/man-warnings") || fail "man -l $page.1"
  [ -s "$prefix/man-warnings" ] && fail "man warns about $page.1: $(cat "$prefix/man-warnings")"
  for heading in NAME SYNOPSIS OPTIONS FILES ENVIRONMENT; do
    grep -q "^$heading" <<<"$text" || fail "$page.1 has no $heading"
  done
done
grep -q FOLIOVUE_INI <<<"$(MANWIDTH=80 man -l "$prefix/share/man/man1/foliovue.1")" ||
  fail "foliovue.1 does not name FOLIOVUE_INI"

# The data folder the program looks in is the one its manual page names.
data_dir=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")/share/foliovue/
grep -qF "$data_dir" <<<"$(MANWIDTH=200 man -l "$prefix/share/man/man1/foliovue.1")" ||
  fail "foliovue.1 does not name $data_dir"

metainfo=$prefix/share/metainfo/org.foliovue.Foliovue.metainfo.xml
if [ -f "$metainfo" ]; then
  if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
  else
    fail "appstreamcli is not installed"
  fi
else
  fail "$metainfo missing"
fi

for doc in README.md LICENSE; do
  [ -s "$prefix/share/doc/foliovue/$doc" ] || fail "share/doc/foliovue/$doc missing"
done
[ -f "$prefix/share/foliovue/fonts.sub" ] || fail "share/foliovue/fonts.sub missing"
[ -f "$prefix/share/foliovue/pk/100/cmr10.pk" ] || fail "share/foliovue/pk missing"

[ "$failures" -eq 0 ] && echo "install tree complete"
exit $((failures > 0))
