#!/usr/bin/env bash
# Runs a command inside the test environment of build/x86_64: the Wine prefix of the
# build folder (made on first use), an Xvfb display and a persistent wineserver.
# Everything it started is stopped when the command ends; the command's exit code is kept.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
b="$root/build/x86_64"
export WINEPREFIX="$b/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
export KW_BIN="$b/bin"
started_x=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$started_x" ] && kill "$started_x" >/dev/null 2>&1 || true
}
trap cleanup EXIT
if [ -z "${KW_KEEP_DISPLAY:-}" ] || [ -z "${DISPLAY:-}" ]; then
  fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  started_x=$!
  read -r -t 30 dnum <"$fifo" || { echo "error: Xvfb did not start" >&2; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$dnum"
fi
if [ ! -f "$WINEPREFIX/.kw-ready" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.kw-ready"
fi
wineserver -p
# Start Wine's own services now, detached from our output: they outlive each program,
# and would otherwise hold the test runner's pipes open.
wine cmd /c exit </dev/null >/dev/null 2>&1
# Registration steps of the stand-ins: each script in prefix.d runs before every test run.
for s in "$root"/scripts/prefix.d/*.sh; do
  [ -f "$s" ] || continue
  bash "$s" || { echo "error: $(basename "$s") failed" >&2; exit 1; }
done
"$@"
