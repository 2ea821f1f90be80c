#!/usr/bin/env bash
# Fails when an include runs against the layers, when headers of one room
# include each other in a circle, or when Qt appears outside its wing.
# Layers, bottom to top: platform/types.h and text.h; the kernel, gdi, resource and
# socket pieces; the user piece (user.h, desktop.h, host.h) and the PNG files of
# surfaces (platform/image/); the two hosts; core; fonts; what a special says
# (dvi/specials/, which stands on core alone); dvi; shell; apps.
# A file may include its own room and the rooms below it; a room's private
# headers (platform/kernel/, platform/gdi/, platform/user/) serve that room and
# its tests only; the hosts serve apps/ and the tests. Qt headers belong to
# platform/qt/ and tests/qt/.
set -uo pipefail
cd "$(dirname "$0")/.."

# The room of a repository path, as "rank name".
room_of() {
    case "$1" in
    platform/types.h | platform/text.h) echo "0 types" ;;
    platform/kernel.h | platform/kernel/*) echo "1 kernel" ;;
    platform/gdi.h | platform/gdi/*) echo "1 gdi" ;;
    platform/resources.h | platform/resources.cpp) echo "1 resources" ;;
    platform/socket/*) echo "1 socket" ;;
    platform/user.h | platform/desktop.h | platform/host.h | platform/user/*) echo "2 user" ;;
    platform/image/*) echo "2 image" ;;
    platform/headless/*) echo "3 headless" ;;
    platform/qt/*) echo "3 qt" ;;
    core/*) echo "4 core" ;;
    fonts/*) echo "5 fonts" ;;
    dvi/specials/*) echo "6 specials" ;;
    dvi/*) echo "7 dvi" ;;
    shell/*) echo "8 shell" ;;
    apps/*) echo "9 apps" ;;
    *) echo "" ;;
    esac
}

# The room a file under tests/ tests, as "rank name". The Qt tests run the
# whole program in its window, so they stand where apps/ does.
tested_room() {
    local area=${1#tests/}
    case "${area%%/*}" in
    kernel) room_of platform/kernel/ ;;
    gdi) room_of platform/gdi/ ;;
    image) room_of platform/image/ ;;
    user) room_of platform/user/ ;;
    qt) echo "9 qt" ;;
    core | fonts | dvi | shell) room_of "${area%%/*}/" ;;
    *) echo "" ;;
    esac
}

private_header() {
    case "$1" in
    platform/kernel/*.h | platform/gdi/*.h | platform/user/*.h) return 0 ;;
    *) return 1 ;;
    esac
}

host_header() {
    case "$1" in
    platform/headless/*.h | platform/qt/*.h) return 0 ;;
    *) return 1 ;;
    esac
}

failures=0
fail() {
    echo "check-layers: $1" >&2
    failures=$((failures + 1))
}

# An include from a product file: downward, its own room, or a host from apps/.
check_product_include() {
    local file=$1 line=$2 header=$3
    local from to
    from=$(room_of "$file")
    to=$(room_of "$header")
    [ -z "$to" ] && return
    local from_rank=${from%% *} from_name=${from#* } to_rank=${to%% *} to_name=${to#* }
    [ "$from_name" = "$to_name" ] && return
    if private_header "$header"; then
        fail "$file:$line includes $header, private to the $to_name piece"
    elif host_header "$header" && [ "$from_name" != apps ]; then
        fail "$file:$line includes the host header $header"
    elif [ "$to_rank" -ge "$from_rank" ]; then
        fail "$file:$line ($from_name) includes $header ($to_name), which is not below it"
    elif [ "$from_name" = specials ] && [ "$to_name" != core ]; then
        fail "$file:$line (specials) includes $header ($to_name): what a special says stands on core/ alone"
    fi
}

# An include from a test: its room and below, the hosts, and its own room's
# private headers.
check_test_include() {
    local file=$1 line=$2 header=$3
    local own to
    own=$(tested_room "$file")
    to=$(room_of "$header")
    [ -z "$to" ] || [ -z "$own" ] && return
    [ "${own#* }" = "${to#* }" ] && return
    host_header "$header" && return
    if private_header "$header"; then
        fail "$file:$line includes $header, private to the ${to#* } piece"
    elif [ "${to%% *}" -ge "${own%% *}" ]; then
        fail "$file:$line (tests of ${own#* }) includes $header (${to#* }), which is not below that room"
    fi
}

product_dirs=(platform core fonts dvi shell apps)
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    header=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"${rest#*:}")
    [ -z "$header" ] && continue
    case "$file" in
    tests/*) check_test_include "$file" "$line" "$header" ;;
    *) check_product_include "$file" "$line" "$header" ;;
    esac
done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
    "${product_dirs[@]}" tests/kernel tests/gdi tests/image tests/user tests/core tests/fonts tests/dvi \
    tests/shell tests/qt 2>/dev/null)

# Qt: any Qt header outside platform/qt/ and tests/qt/.
while IFS= read -r hit; do
    case "$hit" in
    platform/qt/* | tests/qt/*) ;;
    *) fail "${hit%%:*}:$(cut -d: -f2 <<<"$hit") includes a Qt header outside platform/qt/" ;;
    esac
done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' \
    "${product_dirs[@]}" tests bench fuzz 2>/dev/null)

# An include circle among the headers of one room (the only files that are
# included, so the only ones that can form one): tsort names its members.
while IFS= read -r hit; do
    file=${hit%%:*}
    header=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"${hit#*:}")
    [ -n "$header" ] && [ "$(room_of "$file")" = "$(room_of "$header")" ] && echo "$header $file"
done < <(grep -rE --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
    "${product_dirs[@]}" 2>/dev/null) >"${TMPDIR:-/tmp}/check-layers-edges.$$"
circle=$(tsort "${TMPDIR:-/tmp}/check-layers-edges.$$" 2>&1 >/dev/null | sed -n 's/^tsort: \([^:]*\)$/\1/p' |
    grep -v '^-$' | tr '\n' ' ')
rm -f "${TMPDIR:-/tmp}/check-layers-edges.$$"
[ -n "$circle" ] && fail "an include circle among the headers of one room: ${circle% }"

if [ "$failures" -gt 0 ]; then
    echo "check-layers: $failures include(s) against the layers" >&2
    exit 1
fi
echo "check-layers: every include runs downward, no headers include each other in a circle; Qt stays in platform/qt/"
