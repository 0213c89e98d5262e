#!/bin/sh
# Regenerates the scripture document from Debian's bible-kjv and compares it byte for byte with
# the committed one, so the converter and the document cannot drift apart.
#   regenerate-document.sh SOURCE_DIR
# Without the `bible` program the test is skipped, or fails under CI (missing.sh).
set -u
source_dir=$1
. "$(dirname "$0")/../missing.sh"
command -v bible >/dev/null 2>&1 || missing "bible (Debian package bible-kjv)"
need_tools python3
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
python3 "$source_dir/tools/kjv-to-xml.py" "$work/bible.xml" || exit 1
cmp "$work/bible.xml" "$source_dir/resources/data/bible.xml"
