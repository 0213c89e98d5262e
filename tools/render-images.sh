#!/bin/sh
# Renders the drawings in resources/drawings/ to the pictures in
# resources/images/ that the resource collection embeds, and to the desktop
# icons in packaging/icons/ that an installation puts into the icon theme.
# Needs the Debian packages librsvg2-bin (rsvg-convert), icoutils (icotool)
# and fonts-dejavu-core (the logo's type).
#
# Run by hand after changing a drawing and commit the results; the build only
# reads resources/images/. The same tools give byte-identical files on every run.
#
# Every icon image is stored as a 32-bit BMP with alpha, not as PNG, because
# Qt 5's ICO reader skips PNG-compressed entries.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
src=$root/resources/drawings
out=$root/resources/images
icons=$root/packaging/icons

for tool in rsvg-convert icotool; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "render-images: $tool is missing (install librsvg2-bin and icoutils)" >&2
        exit 1
    }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# png DRAWING SIZE: renders DRAWING.svg square at SIZE pixels, prints the file name.
png() {
    file=$work/$1-$2.png
    rsvg-convert --width="$2" --height="$2" --output="$file" "$src/$1.svg"
    echo "$file"
}

# ico NAME IMAGE...: packs the images, in the given order, into NAME.ico.
ico() {
    name=$1
    shift
    icotool --create --bit-depth=32 --output="$out/$name.ico" "$@"
}

mkdir -p "$out" "$icons"

# The pictures that are not icons come twice: at their own size and, as name@2x.png, at twice
# it for screens scaled to 150% and above.
for picture in the_book logo; do
    rsvg-convert --output="$out/$picture.png" "$src/$picture.svg"
    rsvg-convert --zoom=2 --output="$out/$picture@2x.png" "$src/$picture.svg"
done

# Application icon: the two smallest sizes have their own simpler drawings.
ico main_icon \
    "$(png main_icon_16 16)" \
    "$(png main_icon_24 24)" \
    "$(png main_icon 32)" \
    "$(png main_icon 48)" \
    "$(png main_icon 64)" \
    "$(png main_icon 96)" \
    "$(png main_icon 128)" \
    "$(png main_icon 256)"

for side in left right; do
    ico "Actions-arrow-$side" \
        "$(png "arrow_${side}_16" 16)" \
        "$(png "arrow_$side" 24)" \
        "$(png "arrow_$side" 32)"
done

# The ribbons are shown at 32 pixels; the larger images serve screens scaled to 150% and 200%.
for button in exit minimize help; do
    ico "$button" "$(png "ribbon_$button" 32)" "$(png "ribbon_$button" 48)" "$(png "ribbon_$button" 64)"
done

ico Actions-help-about \
    "$(png help_about 256)" \
    "$(png help_about 128)" \
    "$(png help_about 96)" \
    "$(png help_about 72)" \
    "$(png help_about 64)" \
    "$(png help_about 48)" \
    "$(png help_about 32)" \
    "$(png help_about_24 24)" \
    "$(png help_about_16 16)"

# Desktop icons, one PNG per icon theme size, from the same drawings as the
# application icon.
for size in 16 24 32 48 64 128 256; do
    case $size in
    16 | 24) drawing=main_icon_$size ;;
    *) drawing=main_icon ;;
    esac
    rsvg-convert --width=$size --height=$size --output="$icons/$size.png" "$src/$drawing.svg"
done
