#!/usr/bin/env bash
# The demo's sessions, run inside the Wine environment (scripts/wine-env.sh):
#   demo-session.sh DEMO_DIR USER
set -euo pipefail
demo=$1
user=$2
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$KW_BIN"
name="Talqo Quillhaven - Address Book"
env_key="HKCU\\Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\$user\\Address Book\\Environment"
hh=$(winepath -w "$demo/handheld")

# The demo's conduit registrations live in a key of their own.
export HOTSYNC_CONDUITS_KEY="Software\\HotSync\\Demo Conduits"
# The demo answers the conduit's self-closing notices quickly.
export KW_COUNTDOWN_SECOND_MS=${KW_COUNTDOWN_SECOND_MS:-100}

"$KW_WINE" reg delete "HKCU\\Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\$user" /f >/dev/null 2>&1 || true
"$KW_WINE" reg add "$env_key" /v "Enable Logging" /t REG_DWORD /d 1 /f >/dev/null
"$KW_WINE" reg add "$env_key" /v "Login User ID" /t REG_SZ /d demo /f >/dev/null
"$KW_WINE" "$bin/hotsync.exe" --unregister addr >/dev/null 2>&1 || true
# The conduit runs from a folder of the demo, so its session logs land there. The folder
# holds the deliverables and everything they load: the class library and the GCC runtime.
mkdir -p "$demo/conduit"
for f in KWCOND.dll KWCONDUS.dll KWCLNT.dll KWCLNTUS.dll afxlite.dll libstdc++-6.dll \
         libgcc_s_dw2-1.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  [ -f "$bin/$f" ] && cp "$bin/$f" "$demo/conduit/"
done
"$KW_WINE" "$bin/hotsync.exe" --register addr "$name" "$(winepath -w "$demo/conduit/KWCOND.dll")" AddressDB

mailbox="$demo/mailbox/demo.json"
perl "$root/scripts/demo-data.pl" mailbox "$mailbox" demo
"$KW_WINE" reg add "$env_key" /v "Login Caching Path" /t REG_SZ /d "$(winepath -w "$demo/mailbox")" /f >/dev/null
# "Handheld wins": a conflict goes the way of the handheld, and no dialog waits for a user.
"$KW_WINE" reg add "$env_key" /v "Conflict Type" /t REG_DWORD /d 3 /f >/dev/null

session() {
  echo
  echo "=== HotSync session $1: $2 ==="
  "$KW_WINE" "$bin/gwmailbox.exe" fold "$(winepath -w "$mailbox")" >/dev/null 2>&1 || true
  perl "$root/scripts/demo-data.pl" snapshot "$demo/handheld" "$mailbox" "$demo/before.txt"
  "$KW_WINE" "$bin/hotsync.exe" "$hh" --conduit "$name" 2>&1 | tr -d '\r' || true
  "$KW_WINE" "$bin/gwmailbox.exe" fold "$(winepath -w "$mailbox")" >/dev/null 2>&1 || true
  perl "$root/scripts/demo-data.pl" snapshot "$demo/handheld" "$mailbox" "$demo/after.txt"
  echo "--- what moved"
  perl "$root/scripts/demo-data.pl" moved "$demo/before.txt" "$demo/after.txt"
}

session 1 "the handheld's address books are read"
# The user maps two handheld categories to GroupWise address books.
map_key="HKCU\\Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\$user\\Address Book\\Address Book Map"
"$KW_WINE" reg add "$map_key" /v Business /t REG_SZ /d "Personal Address Book" /f >/dev/null
"$KW_WINE" reg add "$map_key" /v Personal /t REG_SZ /d "Friends" /f >/dev/null
session 2 "first synchronization of the mapped categories"
echo
echo "=== Changes between the sessions ==="
perl "$root/scripts/demo-data.pl" change-handheld "$demo/handheld"
perl "$root/scripts/demo-data.pl" change-mailbox "$mailbox"
session 3 "two-way synchronization with changes on both sides"

echo
echo "=== Handheld address books stored for $user ==="
"$KW_WINE" reg query "HKCU\\Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\$user\\Address Book\\Palm Address Books" \
  2>/dev/null | tr -d '\r' | grep REG_DWORD || echo "(none)"

echo
echo "=== Time of the last successful session stored for $user ==="
"$KW_WINE" reg query "$env_key" /v "Last Connection" 2>/dev/null | tr -d '\r' | grep REG_SZ || echo "(none)"

echo
echo "=== Session log of the last session ==="
last=$(ls "$demo/conduit/Logs/Address Book"/*.txt 2>/dev/null | sort | tail -1 || true)
if [ -n "$last" ]; then
  echo "--- $(basename "$last")"
  tr -d '\r' < "$last"
fi
"$KW_WINE" "$bin/hotsync.exe" --unregister addr >/dev/null 2>&1 || true
