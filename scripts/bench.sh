#!/usr/bin/env bash
# Builds and runs every benchmark on each build (KW_TARGETS, default "x86_64 i686"), each
# in its own build's Wine prefix. Each benchmark prints the build it ran on.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
targets=${KW_TARGETS:-"x86_64 i686"}
KW_TARGETS="$targets" "$root/scripts/build.sh" || exit 1
status=0
for t in $targets; do
  if [ "$t" = i686 ] && ! "$root/scripts/can-run-32bit.sh"; then
    echo "i686: this kernel cannot run 32-bit x86 programs; the i686 benchmarks are not run"
    continue
  fi
  (cd "$root/build/$t/bin" &&
   KW_TARGET=$t "$root/scripts/wine-env.sh" bash -c \
     'for b in *_bench.exe; do $KW_WINE "$b" || exit 1; done') || status=1
done
exit $status
