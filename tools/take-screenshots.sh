#!/bin/sh
# Takes the screenshots the AppStream metadata shows, from the built program: starts it on a
# virtual X screen, drives it as a reader would (the opening view; a search typed into the
# search field, with its hits) and writes packaging/screenshots/*.png. Commit the results and
# publish them under the publisher's address, screenshots/.
# Needs the Debian packages xvfb, xdotool, imagemagick and fonts-dejavu-core.
# Usage: sh tools/take-screenshots.sh [BUILD_DIR]
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=$root/packaging/screenshots
program=$build/lumoria

for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "take-screenshots: $tool is missing (install xvfb, xdotool and imagemagick)" >&2
        exit 1
    }
done
[ -x "$program" ] || {
    echo "take-screenshots: build the program first ($program is missing)" >&2
    exit 1
}

work=$(mktemp -d)
server=
reader=
cleanup() {
    [ -z "$reader" ] || kill "$reader" 2>/dev/null || true
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A display number of our own, so that a desktop or another run is not disturbed.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
DISPLAY=:$(cat "$work/display")
export DISPLAY

QT_QPA_PLATFORM=xcb "$program" >"$work/reader.log" 2>&1 &
reader=$!
window=$(xdotool search --sync --onlyvisible --name '^Lumoria$' | head -n 1)
sleep 1

# shoot NAME: the window as it is on screen. Without a compositor the see-through corners
# around the book come out black; they are made transparent again.
shoot() {
    import -window "$window" "$work/$1.png"
    last_x=$(($(identify -format %w "$work/$1.png") - 1))
    last_y=$(($(identify -format %h "$work/$1.png") - 1))
    convert "$work/$1.png" -alpha set -fill none \
        -draw "color 0,0 floodfill" -draw "color $last_x,0 floodfill" \
        -draw "color 0,$last_y floodfill" -draw "color $last_x,$last_y floodfill" \
        -strip "$out/$1.png"
}

# click X Y: a left click at a point of the window, in the form's coordinates.
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.5
}

mkdir -p "$out"
shoot lumoria-reading

# A search typed into the search field; then the Psalm group and its chapter opened and the
# shepherd's psalm shown. The points are those of the form at its default size.
click 193 283
xdotool type --delay 120 shepherd
sleep 1.5
click 41 413
click 61 430
click 130 447
xdotool mousemove --window "$window" 600 400
sleep 0.5
shoot lumoria-search

echo "take-screenshots: wrote $out/lumoria-reading.png and $out/lumoria-search.png"
