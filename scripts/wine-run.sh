#!/usr/bin/env bash
# The tests' emulator: runs a Windows program under Wine. A program that Wine could not
# start at all ("Application could not be started", before any of its code ran) is
# started once more; any other result is the program's own.
set -u
out=$(mktemp); err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
  /usr/bin/wine "$@" > >(tee "$out") 2> >(tee "$err" >&2)
  rc=$?
  wait
  if [ $rc -ne 0 ] && [ $attempt -eq 1 ] &&
     grep -q "Application could not be started" "$out" "$err" 2>/dev/null; then
    echo "wine-run: Wine could not start $1; starting it again" >&2
    continue
  fi
  exit $rc
done
