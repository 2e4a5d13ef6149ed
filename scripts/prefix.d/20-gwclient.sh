#!/usr/bin/env bash
# The GroupWise client stand-in: registers its in-process server (application object
# and token commands) and writes the values of an installed client. Idempotent.
set -euo pipefail
dll="$KW_BIN/gwapi.dll"
[ -f "$dll" ] || exit 0
wine regsvr32 /s "$(winepath -w "$dll")" </dev/null >/dev/null 2>&1
tool=$(winepath -w "$KW_BIN/gwmailbox.exe" | sed 's/\\/\\\\/g')
reg=$(mktemp --suffix=.reg)
trap 'rm -f "$reg"' EXIT
cat >"$reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Novell\\GroupWise]
"BuildNumber"="2085"
"API Version"="4.0"

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\GrpWise.exe]
@="$tool"
REG
wine regedit /S "$(winepath -w "$reg")" </dev/null >/dev/null 2>&1
