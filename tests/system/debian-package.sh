#!/bin/sh
# Makes the Debian package in two build folders and checks that the two are the same byte for
# byte, that the program is hardened as Debian builds it, the package's contents and lintian's
# verdict; then unpacks it into a scratch root and starts the unpacked program. The first build
# is the test's own build folder when it is built as scripts/package.sh builds (scripts/setup.sh
# builds it so); otherwise both are made with scripts/package.sh.
# Usage: debian-package.sh SOURCE_DIR BUILD_DIR EXPECTED_FILES APPLICATION_ID VERSION_PROBE VERSION
set -eu
source_dir=$1
own_build=$2
expected=$3
id=$4
version_probe=$5
version=$6
here=$(cd "$(dirname "$0")" && pwd)
. "$here/packaging-checks.sh"

need bash cmake cpack dpkg-buildflags dpkg-parsechangelog dpkg-deb dpkg-shlibdeps lintian \
    readelf desktop-file-validate appstreamcli rsvg-convert file

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM

# carried_data FOLDER: the compressed files the build in FOLDER compiles into the program, one
# a line.
carried_data() {
    find "$1" -maxdepth 2 \( -name 'the_book-*.pixels' -o -name 'bible.dat' \) -print
    find "$source_dir/resources/images" -type f -print
}

# cache_value FOLDER NAME: a setting of the build folder's CMake cache.
cache_value() {
    sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}
# The settings scripts/package.sh would give the build folder, one a line.
settings_for() {
    bash -c '. "$1/scripts/release-flags.sh"; release_settings "$1" "$2";
        printf "%s\n" "${release_settings[@]}"' sh "$source_dir" "$1"
}
own_settings=$(printf '%s\n' "-DCMAKE_BUILD_TYPE=$(cache_value "$own_build" CMAKE_BUILD_TYPE)" \
    "-DCMAKE_CXX_FLAGS=$(cache_value "$own_build" CMAKE_CXX_FLAGS)" \
    "-DCMAKE_EXE_LINKER_FLAGS=$(cache_value "$own_build" CMAKE_EXE_LINKER_FLAGS)")
if [ "$own_settings" = "$(settings_for "$own_build")" ]; then
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$own_build/packaging/changelog.Debian" -S Timestamp)
    export SOURCE_DATE_EPOCH
    cpack --config "$own_build/CPackConfig.cmake" -B "$scratch/one" >"$scratch/one.log" 2>&1 ||
        fail "cpack failed: $(tail -n 20 "$scratch/one.log")"
    find "$scratch/one" -maxdepth 1 -name 'lumoria_*.deb' >"$scratch/one.path"
    builds=two
else
    echo "$own_build is not built as a release: building the package twice"
    builds="one two"
fi
for build in $builds; do
    "$source_dir/scripts/package.sh" "$scratch/$build" >"$scratch/$build.path" \
        2>"$scratch/$build.log" || fail "scripts/package.sh failed: $(tail -n 20 "$scratch/$build.log")"
done
deb=$(cat "$scratch/one.path")
[ -f "$deb" ] || fail "scripts/package.sh made no package: $(tail -n 20 "$scratch/one.log")"
cmp "$deb" "$(cat "$scratch/two.path")" ||
    fail "two builds of one commit made different packages (a build folder built by hand must be built with SOURCE_DATE_EPOCH, as scripts/setup.sh builds it)"

# Hardened as Debian builds: a position-independent program, its relocations read-only after
# start (RELRO, BIND_NOW), the stack protector in, and compiled with _FORTIFY_SOURCE.
dpkg-deb -x "$deb" "$scratch/root"
program=$scratch/root/usr/bin/lumoria
readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no RELRO segment"
readelf -dW "$program" | grep -q "FLAGS_1.*NOW.*PIE" || fail "the program is not BIND_NOW and PIE"
readelf -sW --dyn-syms "$program" | grep -q __stack_chk_fail || fail "no stack protector in the program"
grep -q "^CMAKE_CXX_FLAGS:.*-D_FORTIFY_SOURCE=" "$scratch/two/CMakeCache.txt" ||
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
# Nor does a "misspelt" word that is a run of bytes in the compressed pictures or scripture the
# program carries (which runs appear depends on the build machine's zlib); a misspelling
# anywhere else, in the program's own texts, fails.
lintian -EvIL +pedantic --fail-on none --suppress-tags initial-upload-closes-no-bugs "$deb" \
    >"$scratch/lintian.log" 2>&1 || fail "lintian could not run: $(cat "$scratch/lintian.log")"
grep '^[A-Z]: ' "$scratch/lintian.log" | grep -v '^N: ' >"$scratch/findings" || true
while read -r finding; do
    word=$(echo "$finding" | sed -n 's|^I: lumoria: spelling-error-in-binary \([^ ]*\) .* \[usr/bin/lumoria\]$|\1|p')
    [ -n "$word" ] && carried_data "$scratch/two" | xargs grep -q -a -F -e "$word" ||
        fail "lintian: $finding"
done <"$scratch/findings"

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
