#!/usr/bin/env bash
set -euo pipefail
echo "The demo comes with the conduit core." >&2
exit 1
