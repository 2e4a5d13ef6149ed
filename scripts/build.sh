#!/usr/bin/env bash
# Configures and builds both targets, x86_64 and i686 (KW_TARGETS chooses).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${KW_JOBS:-$(nproc)}
targets=${KW_TARGETS:-"x86_64 i686"}
for t in $targets; do
  b="$root/build/$t"
  tc="$root/cmake/toolchain-$t.cmake"
  if [ ! -f "$b/CMakeCache.txt" ] || [ "$tc" -nt "$b/CMakeCache.txt" ]; then
    rm -f "$b/CMakeCache.txt"
    cmake -S "$root" -B "$b" -DCMAKE_TOOLCHAIN_FILE="$tc" \
          -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$b" -j "$jobs" "$@" -- --no-print-directory -s
done
