#!/usr/bin/env bash
# Builds both targets and runs the CTest suite under Wine on each, each build in its own
# Wine prefix. Fails when either fails. Extra arguments go to ctest.
# KW_TARGETS chooses the builds (default "x86_64 i686").
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" || exit 1
targets=${KW_TARGETS:-"x86_64 i686"}
run=()
for t in $targets; do
  if [ "$t" = i686 ] && ! "$root/scripts/can-run-32bit.sh"; then
    echo "i686: this kernel cannot run 32-bit x86 programs; the i686 build is built but not run"
    continue
  fi
  run+=("$t")
done
KW_TARGETS="$targets" "$root/scripts/build.sh" || exit 1
status=0
for t in "${run[@]}"; do
  echo "=== test suite: $t ==="
  start=$SECONDS
  (cd "$root/build/$t" &&
   KW_TARGET=$t "$root/scripts/wine-env.sh" ctest --output-on-failure -j "${KW_TEST_JOBS:-4}" "$@")
  rc=$?
  echo "=== $t: $([ $rc -eq 0 ] && echo passed || echo FAILED) in $((SECONDS - start)) s ==="
  [ $rc -eq 0 ] || status=1
done
exit $status
