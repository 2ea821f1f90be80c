#!/usr/bin/env bash
# Builds Foliovue and runs its tests. With --sanitize, the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, in a build directory of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

build=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-sanitize
  flags=(-DCMAKE_BUILD_TYPE=Debug -DFOLIOVUE_SANITIZE=ON -DFOLIOVUE_BENCHMARKS=OFF)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j"$jobs"
# A test that hangs fails in ten minutes instead of holding the run.
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 600
