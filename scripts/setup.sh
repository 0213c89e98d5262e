#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the packaging need, when any is
# missing, then configures and builds the whole project, tests and benchmarks included, out of
# source in build/ (LUMORIA_BUILD_BENCHMARKS=OFF leaves the benchmarks out). The program is
# built as the package's is (scripts/release-flags.sh), so that the tests check what ships,
# unless LUMORIA_BUILD_TYPE names one of CMake's build types instead.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-packages.sh" reader tests packaging
. "$root/scripts/release-flags.sh"

build="$root/build"
if [ -n "${LUMORIA_BUILD_TYPE:-}" ]; then
    settings=(-DCMAKE_BUILD_TYPE="$LUMORIA_BUILD_TYPE" -DCMAKE_CXX_FLAGS= -DCMAKE_EXE_LINKER_FLAGS=)
else
    release_settings "$root" "$build"
    settings=("${release_settings[@]}")
fi
cmake -S "$root" -B "$build" "${settings[@]}" \
    -DLUMORIA_BUILD_TESTS=ON -DLUMORIA_BUILD_BENCHMARKS="${LUMORIA_BUILD_BENCHMARKS:-ON}"
release_epoch "$build"
cmake --build "$build" --parallel "${LUMORIA_JOBS:-$(nproc)}"
