#!/usr/bin/env bash
# Runs a command inside the test environment of build/$KW_TARGET (x86_64 unless set):
# the Wine prefix of that build folder (made on first use; 64-bit for x86_64, 32-bit for
# i686), an Xvfb display and a persistent wineserver.
# Everything it started is stopped when the command ends; the command's exit code is kept.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${KW_TARGET:-x86_64}
b="$root/build/$target"
export WINEPREFIX="$b/wineprefix"
export WINEDEBUG=-all
# No debugger is started for a crashed program: it ends at once and its test fails.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
case "$target" in
  # Wine's own programs (reg, regedit, regsvr32) run in the bitness of their loader,
  # and write that registry view: the 64-bit loader for the 64-bit build.
  x86_64) export WINEARCH=win64 KW_WINE=/usr/lib/wine/wine64 WINELOADER=/usr/lib/wine/wine64 ;;
  i686)   export WINEARCH=win32 KW_WINE=wine ;;
  *) echo "error: unknown target $target" >&2; exit 2 ;;
esac
export KW_TARGET=$target
export KW_BIN="$b/bin"
# One run at a time in a prefix: the end of a run stops the prefix's wineserver, and with
# it the Wine programs of any other run there. The lock's descriptor (9) is closed for every
# program started below, so that none that outlives the run holds it.
mkdir -p "$b"
exec 9>"$b/.wine-env.lock"
if ! flock -n 9; then
  echo "waiting for the other run in $WINEPREFIX to end" >&2
  flock 9
fi
started_x=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$started_x" ] && kill "$started_x" >/dev/null 2>&1 || true
}
trap cleanup EXIT
if [ -z "${KW_KEEP_DISPLAY:-}" ] || [ -z "${DISPLAY:-}" ]; then
  fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 9>&- &
  started_x=$!
  read -r -t 30 dnum <"$fifo" || { echo "error: Xvfb did not start" >&2; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$dnum"
fi
if [ ! -f "$WINEPREFIX/.kw-ready" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 9>&-
  # The desktop setting is read when the Wine session starts: set it before the first one
  # that runs our programs, or the whole first run pays the bare display's waits.
  bash "$root/scripts/prefix.d/10-desktop.sh" 9>&- || { echo "error: 10-desktop.sh failed" >&2; exit 1; }
  wineserver -w 9>&-
  touch "$WINEPREFIX/.kw-ready"
fi
wineserver -p 9>&-
# Start Wine's own services now, detached from our output: they outlive each program,
# and would otherwise hold the test runner's pipes open.
$KW_WINE cmd /c exit </dev/null >/dev/null 2>&1 9>&-
# Registration steps of the stand-ins: each script in prefix.d runs before every test run.
for s in "$root"/scripts/prefix.d/*.sh; do
  [ -f "$s" ] || continue
  bash "$s" 9>&- || { echo "error: $(basename "$s") failed" >&2; exit 1; }
done
"$@" 9>&-
