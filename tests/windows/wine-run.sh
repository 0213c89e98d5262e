#!/bin/sh
# Runs one cross-built program under Wine, in a Wine prefix private to the build folder: the
# emulator through which CTest runs the Windows build's tests.
#
#   wine-run.sh PREFIX PROGRAM [ARGUMENT...]
#
# The first run creates the prefix; runs started at the same time wait for it.
set -u
prefix=$1
shift

WINEPREFIX=$prefix
WINEDEBUG=-all
# No offer to download Mono or Gecko, and no menu entries written outside the prefix.
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
# Wine keeps the QT_ variables of Linux from Windows programs and hands on WINEQT_ ones under
# their QT_ names: the tests' settings (the offscreen platform, a scale) travel that way.
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "export WINE$name=\"\$$name\""
done
# Qt on Windows logs, and QtTest reports, to the debugger unless told to use the console's
# streams, which CTest reads.
export WINEQT_FORCE_STDERR_LOGGING=1
# The offscreen platform draws with FreeType from a font folder: the DejaVu fonts the Linux
# tests use (Debian's fonts-dejavu-core), seen from Wine on drive Z.
[ -n "${WINEQT_QPA_FONTDIR:-}" ] || export WINEQT_QPA_FONTDIR=Z:/usr/share/fonts/truetype/dejavu

if ! command -v wine >/dev/null 2>&1; then
    echo "FAILED: wine is not installed (scripts/windows.sh installs it)"
    exit 1
fi

mkdir -p "$(dirname "$prefix")" || exit 1
(
    flock 9
    if [ ! -f "$prefix/.ready" ]; then
        rm -rf "$prefix"
        DISPLAY='' timeout 600 wine wineboot --init >"$prefix.boot.log" 2>&1 &&
            timeout 120 wineserver -w && touch "$prefix/.ready"
    fi
) 9>"$prefix.lock"
if [ ! -f "$prefix/.ready" ]; then
    echo "FAILED: Wine could not create its prefix: $(tail -n 3 "$prefix.boot.log")"
    exit 1
fi
exec wine "$@"
