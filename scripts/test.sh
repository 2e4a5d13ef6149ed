#!/usr/bin/env bash
# Builds both targets and runs the CTest suite under Wine. Extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$root/build/x86_64"
exec "$root/scripts/wine-env.sh" ctest --output-on-failure -j "${KW_TEST_JOBS:-4}" "$@"
