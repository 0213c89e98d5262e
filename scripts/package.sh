#!/usr/bin/env bash
# Builds the reader (installing what the build needs) and makes its Debian package in
# build/package/; prints the package's path.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" >&2
out="$root/build/package"
rm -f "$out"/lumoria_*.deb
cpack --config "$root/build/CPackConfig.cmake" -B "$out" >&2
ls "$out"/lumoria_*.deb
