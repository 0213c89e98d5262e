#!/bin/sh
# Makes the portable zip: a folder Lumoria with the program and its notices.
#
#   portable-zip.sh ZIP STAGE PROGRAM NOTICES_DIR
#
# Every entry gets the time SOURCE_DATE_EPOCH names (when set) in UTC, the entries go in in
# one order and -X leaves out the owners and the build machine's extra times: two builds make
# the same zip.
set -eu
zip=$1
stage=$2
program=$3
notices=$4

rm -rf "$stage" "$zip"
mkdir -p "$stage/Lumoria"
cp "$program" "$stage/Lumoria/"
cp -R "$notices/." "$stage/Lumoria/"
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    find "$stage/Lumoria" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
fi
cd "$stage"
find Lumoria | LC_ALL=C sort | TZ=UTC zip -X -9 -q -@ "$zip"
