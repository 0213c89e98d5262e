#!/bin/sh
# Runs the Windows reader of readFileVersion, the one that asks the system's version interface,
# under Wine, and compares its answers with the portable reader's on the same files: the PE
# fixtures and a program linked with the project's own resource script, the probe itself.
#
#   wine-fileversion.sh SOURCE_DIR WORK_DIR NATIVE_PROBE RC_FILE VERSION
#
# When the cross compiler or Wine is missing, or Wine cannot start here, the test is skipped
# saying why, or fails under CI (missing.sh).
set -u
source_dir=$1
work=$2
native_probe=$3
rc_file=$4
version=$5

. "$source_dir/tests/missing.sh"
fail() {
    echo "FAILED: $*"
    exit 1
}

cxx=x86_64-w64-mingw32-g++
windres=x86_64-w64-mingw32-windres
need_tools "$cxx" "$windres" wine

mkdir -p "$work" || exit 1
probe="$work/versionprobe.exe"
# Static, so that Wine needs none of the cross compiler's own libraries beside it.
"$windres" -I "$(dirname "$rc_file")" -O coff -o "$work/lumoria-res.o" "$rc_file" ||
    fail "the resource script does not compile"
"$cxx" -O2 -static -municode -I "$source_dir/app" -o "$probe" \
    "$source_dir/tests/system/versionprobe.cpp" "$source_dir/app/readfileversion_win.cpp" \
    "$work/lumoria-res.o" -lversion || fail "the probe does not cross-compile"

# A private prefix in the build folder, no display, no debug chatter, and none of the add-ons
# that a new prefix would otherwise offer to download.
WINEPREFIX="$work/wineprefix"
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
unset DISPLAY WAYLAND_DISPLAY

# The first start creates the prefix, which takes a while; later starts reuse it.
if ! timeout 600 wine wineboot --init >"$work/wineboot.log" 2>&1; then
    missing "a Wine that starts here: $(tail -n 3 "$work/wineboot.log" | tr '\n' ' ')"
fi

fixtures="$source_dir/tests/fixtures"
set -- "$fixtures/pe64-2.10.0.305.exe" "$fixtures/pe32-65535.1.2.3.exe" \
    "$fixtures/pe64-product-differs.exe" "$fixtures/pe64-no-version.exe" "$probe"
"$native_probe" "$@" >"$work/portable.txt" || fail "the native probe failed"

# Wine sees the root of this machine's file system as drive Z:.
for file in "$@"; do
    shift
    set -- "$@" "Z:$(printf '%s' "$file" | tr / '\\')"
done
wine "$probe" "$@" >"$work/wine.out" 2>"$work/wine.err" ||
    fail "the probe did not run under Wine: $(cat "$work/wine.err")"
tr -d '\r' <"$work/wine.out" >"$work/windows.txt"

echo "Windows reader:"
cat "$work/windows.txt"
diff "$work/portable.txt" "$work/windows.txt" || fail "the readers disagree (portable <, Windows >)"
# Both readers failing everywhere would agree too.
[ "$(tail -n 1 "$work/windows.txt")" = "$version" ] ||
    fail "the probe's own version is not $version"
echo "both readers agree"
