#!/bin/sh
# Builds the Debian package from the build folder, checks its contents and lintian's verdict,
# unpacks it into a scratch root and starts the unpacked program.
# Usage: debian-package.sh BUILD_DIR EXPECTED_FILES APPLICATION_ID VERSION_PROBE VERSION
set -eu
build=$1
expected=$2
id=$3
version_probe=$4
version=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/packaging-checks.sh"

need cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli rsvg-convert file

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$scratch/cpack.log")"
deb=$(find "$scratch/out" -maxdepth 1 -name 'lumoria_*.deb')
[ -n "$deb" ] || fail "cpack made no lumoria_*.deb: $(cat "$scratch/cpack.log")"

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' >"$scratch/packaged"
same_files "$expected" "$scratch/packaged"

depends=$(dpkg-deb -f "$deb" Depends)
case $depends in
*libqt5widgets5*) ;;
*) fail "the package does not depend on Qt's widget library: Depends: $depends" ;;
esac

# Only lintian's errors fail; its other findings are shown for people to weigh.
lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 || fail "lintian: $(cat "$scratch/lintian.log")"
cat "$scratch/lintian.log"

dpkg-deb -x "$deb" "$scratch/root"
check_desktop_files "$scratch/root" "$id"

program=$scratch/root/usr/bin/lumoria
actual=$("$version_probe" "$program")
[ "$actual" != false ] || fail "the unpacked program carries no version"
[ "$actual" = "$version" ] || fail "the unpacked program's version is $actual, not $version"

# The program has no way to quit by itself: it counts as started when it is still running,
# window shown, after a few seconds.
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$program" >"$scratch/run.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the unpacked program ended with status $status: $(cat "$scratch/run.log")"

echo "debian-package: all checks passed"
