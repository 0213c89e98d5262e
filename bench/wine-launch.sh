#!/bin/sh
# Start-up of the Windows program under Wine against the floor built with the same static Qt (a
# bare frameless translucent window of the form's size, bench_floor.exe), on one private X server
# in the same run: bench_launch starts the two alternately and times each to its mapped window.
# With a Linux program given as well, it is started in turn with them.
#
#   bench/wine-launch.sh BENCH_LAUNCH WINDOWS_FLOOR WINDOWS_PROGRAM [RUNS] [LINUX_PROGRAM]
#
# Wine's server is kept running between the starts, as a Windows session's services would be;
# the prefix is a fresh one in a temporary folder. Wine's own DPI (96) holds whatever the X
# server declares, so one server is enough.
set -eu
bench_launch=$1
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
windows_floor=$(absolute "$2")
windows_program=$(absolute "$3")
runs=${4:-15}
linux_program=${5:-}

work=$(mktemp -d)
WINEPREFIX="$work/prefix"
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT

DISPLAY='' wine wineboot --init >/dev/null 2>&1
wineserver -w
wineserver -p
# bench_launch asks Qt for its X11 platform, which the Windows programs do not have.
for name in floor program; do
    eval "exe=\$windows_$name"
    cat >"$work/windows-$name" <<SCRIPT
#!/bin/sh
unset QT_QPA_PLATFORM
exec wine "$exe"
SCRIPT
    chmod +x "$work/windows-$name"
done

echo "floor: the Windows floor under Wine; reader: the Windows program under Wine"
"$bench_launch" --runs "$runs" --settle 500 --dpi 96 "$work/windows-floor" "$work/windows-program" \
    ${linux_program:+"$linux_program"}
