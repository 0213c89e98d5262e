#!/bin/sh
# Makes the Debian package twice with scripts/package.sh, in two build folders, and checks that
# the two are the same byte for byte, that the program is hardened as Debian builds it, the
# package's contents and lintian's verdict; then unpacks it into a scratch root and starts the
# unpacked program.
# Usage: debian-package.sh SOURCE_DIR EXPECTED_FILES APPLICATION_ID VERSION_PROBE VERSION
set -eu
source_dir=$1
expected=$2
id=$3
version_probe=$4
version=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/packaging-checks.sh"

need cmake cpack dpkg-buildflags dpkg-parsechangelog dpkg-deb dpkg-shlibdeps lintian readelf \
    desktop-file-validate appstreamcli rsvg-convert file

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM

for build in one two; do
    "$source_dir/scripts/package.sh" "$scratch/$build" >"$scratch/$build.path" \
        2>"$scratch/$build.log" || fail "scripts/package.sh failed: $(tail -n 20 "$scratch/$build.log")"
done
deb=$(cat "$scratch/one.path")
[ -f "$deb" ] || fail "scripts/package.sh made no package: $(tail -n 20 "$scratch/one.log")"
cmp "$deb" "$(cat "$scratch/two.path")" || fail "two builds of one commit made different packages"

# Hardened as Debian builds: a position-independent program, its relocations read-only after
# start (RELRO, BIND_NOW), the stack protector in, and compiled with _FORTIFY_SOURCE.
dpkg-deb -x "$deb" "$scratch/root"
program=$scratch/root/usr/bin/lumoria
readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no RELRO segment"
readelf -dW "$program" | grep -q "FLAGS_1.*NOW.*PIE" || fail "the program is not BIND_NOW and PIE"
readelf -sW --dyn-syms "$program" | grep -q __stack_chk_fail || fail "no stack protector in the program"
grep -q "^CMAKE_CXX_FLAGS:.*-D_FORTIFY_SOURCE=" "$scratch/one/CMakeCache.txt" ||
    fail "the program was not compiled with _FORTIFY_SOURCE"

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' >"$scratch/packaged"
same_files "$expected" "$scratch/packaged"

depends=$(dpkg-deb -f "$deb" Depends)
case $depends in
*libqt5widgets5*) ;;
*) fail "the package does not depend on Qt's widget library: Depends: $depends" ;;
esac

# Every finding fails, down to the pedantic and experimental ones, but for those that only an
# upload to Debian's archive can settle: a first upload there closes its "intent to package" bug.
lintian -EvIL +pedantic --fail-on error,warning,info,pedantic,experimental \
    --suppress-tags initial-upload-closes-no-bugs "$deb" >"$scratch/lintian.log" 2>&1 ||
    fail "lintian: $(grep -v '^N:' "$scratch/lintian.log")"

check_desktop_files "$scratch/root" "$id"

actual=$("$version_probe" "$program")
[ "$actual" != false ] || fail "the unpacked program carries no version"
[ "$actual" = "$version" ] || fail "the unpacked program's version is $actual, not $version"

# The program has no way to quit by itself: it counts as started when it is still running,
# window shown, after a few seconds.
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$program" >"$scratch/run.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the unpacked program ended with status $status: $(cat "$scratch/run.log")"

echo "debian-package: all checks passed"
