#!/bin/sh
# Start-up of the Windows program under Wine against the Linux program, on one private X server
# in the same run: bench_launch starts the two alternately and times each to its mapped window.
# Its first column is the Linux program, its second the Windows one; the ratio is Wine's cost.
#
#   bench/wine-launch.sh BENCH_LAUNCH LINUX_PROGRAM WINDOWS_PROGRAM [RUNS]
#
# Wine's server is kept running between the starts, as a Windows session's services would be;
# the prefix is a fresh one in a temporary folder.
set -eu
bench_launch=$1
linux_program=$2
windows_program=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
runs=${4:-9}

work=$(mktemp -d)
WINEPREFIX="$work/prefix"
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT

DISPLAY='' wine wineboot --init >/dev/null 2>&1
wineserver -w
wineserver -p
# bench_launch asks Qt for its X11 platform, which the Windows program does not have.
cat >"$work/windows-program" <<SCRIPT
#!/bin/sh
unset QT_QPA_PLATFORM
exec wine "$windows_program"
SCRIPT
chmod +x "$work/windows-program"

echo "first column: the Linux program; second: the Windows program under Wine"
"$bench_launch" --runs "$runs" --settle 500 "$linux_program" "$work/windows-program"
