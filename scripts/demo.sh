#!/usr/bin/env bash
# make demo: HotSync sessions of the "Address Book" conduit between a sample handheld and a
# sample mailbox, made fresh in demo/: the address books are read, the mapped categories
# synchronized, and after changes on both sides (one of them a conflict) synchronized
# again, with what moved printed after each session. Does all its set-up on a fresh machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
demo="$root/demo"
rm -rf "$demo"
mkdir -p "$demo/handheld" "$demo/mailbox"

"$root/scripts/setup.sh"
# KW_TARGET=i686 runs the demo on the 32-bit build.
export KW_TARGET=${KW_TARGET:-x86_64}
if [ "$KW_TARGET" = i686 ] && ! "$root/scripts/can-run-32bit.sh"; then
  echo "error: this kernel cannot run 32-bit x86 programs; run the demo on x86_64" >&2
  exit 1
fi
echo "building ($KW_TARGET) ..."
if ! KW_TARGETS=$KW_TARGET "$root/scripts/build.sh" >"$demo/build.log" 2>&1; then
  cat "$demo/build.log" >&2
  exit 1
fi
user="Demo User"
perl "$root/scripts/demo-handheld.pl" "$demo/handheld" "$user"
"$root/scripts/wine-env.sh" bash "$root/scripts/demo-session.sh" "$demo" "$user"
echo
echo "=== Handheld after the sessions ==="
perl "$root/scripts/demo-handheld.pl" --show "$demo/handheld"
