#!/usr/bin/env bash
# The GroupWise client stand-in: registers its in-process server (application object
# and token commands) and writes the values of an installed client, in the registry view
# of the build's own bitness ($KW_WINE: the 64-bit loader for x86_64, wine for i686). Idempotent.
set -euo pipefail
dll="$KW_BIN/gwapi.dll"
[ -f "$dll" ] || exit 0
"$KW_WINE" regsvr32 /s "$(winepath -w "$dll")" </dev/null >/dev/null 2>&1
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
"$KW_WINE" regedit /S "$(winepath -w "$reg")" </dev/null >/dev/null 2>&1
