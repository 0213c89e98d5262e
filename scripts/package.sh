#!/usr/bin/env bash
# Builds the reader as Debian builds a release, installing what that needs, and makes its Debian
# package in BUILD_DIR/package/; prints the package's path.
#   scripts/package.sh [BUILD_DIR]        (build-package/ by default)
# Debian's build flags with every hardening feature (stack protector, _FORTIFY_SOURCE, RELRO and
# BIND_NOW) go to the project's targets, and every time the package records is the changelog's:
# two builds of one commit make the same package, byte for byte.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-package}")"
"$root/scripts/install-packages.sh" reader packaging >&2

# dpkg-buildflags maps the current folder, the source, to "." in what the compiler records; a
# build folder elsewhere is mapped too, so that the folders' names leave no trace.
cd "$root"
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
case $build in
"$root"/*) ;;
*) CXXFLAGS="$CXXFLAGS -ffile-prefix-map=$build=build" ;;
esac
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=None \
    -DLUMORIA_BUILD_TESTS=OFF -DLUMORIA_BUILD_BENCHMARKS=OFF -DLUMORIA_BUILD_FUZZERS=OFF \
    -DLUMORIA_SANITIZE=OFF -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >&2

SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l "$build/packaging/changelog.Debian" -S Timestamp)"
export SOURCE_DATE_EPOCH
cmake --build "$build" --parallel "${LUMORIA_JOBS:-$(nproc)}" >&2
rm -f "$build/package"/lumoria_*.deb
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >&2
ls "$build/package"/lumoria_*.deb
