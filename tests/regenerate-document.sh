#!/bin/sh
# Regenerates the scripture document from Debian's bible-kjv and compares it byte for byte with
# the committed one, so the converter and the document cannot drift apart.
#   regenerate-document.sh SOURCE_DIR
# Exits 77 (skipped) when the `bible` program is not installed.
set -u
source_dir=$1
if ! command -v bible >/dev/null 2>&1; then
    echo "bible (Debian package bible-kjv) is not installed"
    exit 77
fi
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
python3 "$source_dir/tools/kjv-to-xml.py" "$work/bible.xml" || exit 1
cmp "$work/bible.xml" "$source_dir/resources/data/bible.xml"
