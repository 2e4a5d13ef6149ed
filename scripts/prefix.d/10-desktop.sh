#!/usr/bin/env bash
# Windows of the tests open in Wine's virtual desktop: without a window manager, hiding
# or destroying a top-level window on the bare X display waits two seconds each time.
# Takes effect from the next start of the Wine session (wine-env.sh runs it once before the
# first one).
set -euo pipefail
key='HKCU\Software\Wine\Explorer'
if ! "$KW_WINE" reg query "$key" /v Desktop >/dev/null 2>&1; then
  "$KW_WINE" reg add "$key" /v Desktop /d Default /f >/dev/null 2>&1
  "$KW_WINE" reg add "$key\\Desktops" /v Default /d 1024x768 /f >/dev/null 2>&1
fi
