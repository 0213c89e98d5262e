#!/bin/bash
# Builds the Windows program a second time, from a copy of the source in another folder into a
# build folder of its own, with the cached toolchain, and compares the program, the installer and
# the portable zip with this build's byte for byte.
#
#   reproducible.sh SOURCE_DIR BUILD_DIR WORK_DIR FILE...
set -u
source_dir=$1
build_dir=$2
work=$3
shift 3

fail() {
    echo "FAILED: $*"
    exit 1
}
"$source_dir/scripts/windows.sh" cached || fail "the Windows toolchain is not built (scripts/windows.sh toolchain)"

rm -rf "$work"
mkdir -p "$work/elsewhere/source" || exit 1
# The source as a checkout holds it: no build folders.
(cd "$source_dir" && tar -c --exclude='./build*' --exclude=./.git .) | tar -x -C "$work/elsewhere/source" ||
    fail "cannot copy the source"
LUMORIA_WINDOWS_BUILD="$work/elsewhere/build" "$work/elsewhere/source/scripts/windows.sh" \
    >"$work/build.log" 2>&1 || fail "the second build failed: $(tail -n 5 "$work/build.log")"

for file in "$@"; do
    name=$(basename "$file")
    [ -f "$file" ] || fail "no $file in this build"
    [ -f "$work/elsewhere/build/$name" ] || fail "no $name in the second build"
    cmp "$file" "$work/elsewhere/build/$name" || fail "$name differs between the two builds"
    echo "$name: the same $(stat -c %s "$file") bytes in both builds"
done
rm -rf "$work/elsewhere"
