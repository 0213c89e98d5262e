#!/usr/bin/env bash
# Builds the reader as Debian builds a release, installing what that needs, and makes its Debian
# package in BUILD_DIR/package/; prints the package's path.
#   scripts/package.sh [BUILD_DIR]        (build-package/ by default)
# The program gets Debian's build flags with every hardening feature, and every time the package
# records is the changelog's: two builds of one commit make the same package, byte for byte.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-package}")"
"$root/scripts/install-packages.sh" reader packaging >&2
. "$root/scripts/release-flags.sh"

release_settings "$root" "$build"
cmake -S "$root" -B "$build" "${release_settings[@]}" -DLUMORIA_BUILD_TESTS=OFF \
    -DLUMORIA_BUILD_BENCHMARKS=OFF -DLUMORIA_BUILD_FUZZERS=OFF -DLUMORIA_SANITIZE=OFF >&2
release_epoch "$build"
cmake --build "$build" --parallel "${LUMORIA_JOBS:-$(nproc)}" >&2
rm -f "$build/package"/lumoria_*.deb
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >&2
ls "$build/package"/lumoria_*.deb
