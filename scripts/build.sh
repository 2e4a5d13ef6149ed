#!/usr/bin/env bash
# Configures and builds both targets: x86_64 (run under Wine) and i686 (built and linked).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${KW_JOBS:-$(nproc)}
targets=${KW_TARGETS:-"x86_64 i686"}
for t in $targets; do
  b="$root/build/$t"
  if [ ! -f "$b/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$b" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$t.cmake" \
          -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$b" -j "$jobs" "$@" -- --no-print-directory -s
done
