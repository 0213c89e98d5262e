#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the packaging need, when any is
# missing, then configures and builds the whole project, tests and benchmarks included, out of
# source in build/ (LUMORIA_BUILD_BENCHMARKS=OFF leaves the benchmarks out).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-packages.sh" reader tests packaging

build_type="${LUMORIA_BUILD_TYPE:-RelWithDebInfo}"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE="$build_type" \
    -DLUMORIA_BUILD_TESTS=ON -DLUMORIA_BUILD_BENCHMARKS="${LUMORIA_BUILD_BENCHMARKS:-ON}"
cmake --build "$root/build" --parallel "${LUMORIA_JOBS:-$(nproc)}"
