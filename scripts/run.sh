#!/usr/bin/env bash
# Builds the reader alone (installing only what it needs) in build/ and starts it. A build/
# configured before keeps its settings: tests and benchmarks stay as they were, but only the
# program is built here.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-packages.sh" reader
if [ ! -f "$root/build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE="${LUMORIA_BUILD_TYPE:-RelWithDebInfo}" \
        -DLUMORIA_BUILD_TESTS=OFF -DLUMORIA_BUILD_BENCHMARKS=OFF
fi
cmake --build "$root/build" --parallel "$(nproc)" --target lumoria
exec "$root/build/lumoria" "$@"
