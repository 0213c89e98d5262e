#!/usr/bin/env bash
# Builds the reader (installing what the build needs) and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
exec "$root/build/lumoria" "$@"
