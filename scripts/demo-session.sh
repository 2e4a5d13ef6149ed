#!/usr/bin/env bash
# The demo's sessions, run inside the Wine environment (scripts/wine-env.sh):
#   demo-session.sh DEMO_DIR USER
set -euo pipefail
demo=$1
user=$2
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

if [ -x "$bin/gwmailbox.exe" ] || [ -f "$bin/gwmailbox.exe" ]; then
  "$KW_WINE" "$bin/gwmailbox.exe" new "$(winepath -w "$demo/mailbox/demo.json")" --user demo \
       --name "Demo User" --entries 5 --items 5 && echo "mailbox: $demo/mailbox/demo.json"
fi

for run in 1 2; do
  echo
  echo "=== HotSync session $run ==="
  "$KW_WINE" "$bin/hotsync.exe" "$hh" --conduit "$name" 2>&1 | tr -d '\r' || true
done

echo
echo "=== Handheld address books stored for $user ==="
"$KW_WINE" reg query "HKCU\\Software\\Talqo\\GroupWise\\Quillhaven\\Palm\\$user\\Address Book\\Palm Address Books" \
  2>/dev/null | tr -d '\r' | grep REG_DWORD || echo "(none)"

echo
echo "=== Time of the last successful session stored for $user ==="
"$KW_WINE" reg query "$env_key" /v "Last Connection" 2>/dev/null | tr -d '\r' | grep REG_SZ || echo "(none)"

echo
echo "=== Session logs ==="
for f in "$demo/conduit/Logs/Address Book"/*.txt; do
  [ -f "$f" ] || continue
  echo "--- $(basename "$f")"
  tr -d '\r' < "$f"
done
"$KW_WINE" "$bin/hotsync.exe" --unregister addr >/dev/null 2>&1 || true
