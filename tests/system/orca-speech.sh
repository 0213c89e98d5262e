#!/usr/bin/env bash
# What the Orca screen reader speaks while the reader is driven from the keyboard: each new
# verse with its reference and words, where the focus stays, a tree tabbed into with its
# current verse, the go-to field, the search field and its count, the About box with the
# program's name and version.
#   orca-speech.sh PROGRAM VERSIONPROBE
# Everything runs privately and is stopped at the end: Xvfb, a window manager (openbox, which
# gives a newly shown window the focus), a session D-Bus, the accessibility bus, Orca (its debug
# log records each utterance; no synthesizer runs) and PROGRAM. A missing tool skips the test,
# or fails it under CI (missing.sh).
set -u

program=$1
probe=$2
here=$(cd "$(dirname "$0")" && pwd)
helper=$here/orca-speech.py
python=/usr/bin/python3
bus_launcher=/usr/libexec/at-spi-bus-launcher

. "$here/../missing.sh"
fail() { echo "orca-speech: $*"; exit 1; }
[ -x "$program" ] || fail "no program $program"
version=$("$probe" "$program") || fail "no version read from $program"

. "$here/waiting.sh"
need_tools Xvfb openbox xdotool xprop dbus-daemon dbus-send
[ -x "$bus_launcher" ] || missing "the accessibility bus (at-spi2-core)"
[ -x /usr/bin/orca ] || missing "Orca (orca)"
"$python" -c 'import pyatspi' 2>/dev/null || missing "python3-pyatspi"

work=$(mktemp -d) || fail "no temporary folder"
pids=()
stop_all() {
    local i pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        stop "${pids[i]}"
    done
    # What the buses started on demand (at-spi2-registryd, dconf-service) carries our mark.
    for pid in $(grep -lsz "^ORCA_SPEECH_RUN=$ORCA_SPEECH_RUN\$" /proc/[0-9]*/environ |
                 sed -n 's|^/proc/\([0-9]*\)/environ$|\1|p'); do
        [ "$pid" = $$ ] || kill "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap stop_all EXIT
trap 'exit 130' INT TERM HUP
export ORCA_SPEECH_RUN="${work##*/}.$$"

mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/run" "$work/prefs"
chmod 700 "$work/run"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER \
      XDG_SESSION_TYPE XDG_CURRENT_DESKTOP GTK_MODULES QT_QPA_PLATFORMTHEME QT_ACCESSIBILITY \
      QT_LINUX_ACCESSIBILITY_ALWAYS_ON NO_AT_BRIDGE LC_ALL LANGUAGE QT_SCALE_FACTOR QT_FONT_DPI
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
       XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb LANG=C.UTF-8
# Orca's speech client fails at once instead of starting a speech daemon.
export SPEECHD_CMD=/bin/false SPEECHD_ADDRESS=unix_socket:$work/run/no-speechd

# -noreset keeps the root window's AT_SPI_BUS property, by which Qt finds the accessibility bus.
Xvfb -displayfd 3 -dpi 96 -screen 0 1280x1024x24 -nolisten tcp -noreset \
     3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
until_true 30 has '[0-9]' "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(tr -dc 0-9 <"$work/display")

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
until_true 30 wm_up || fail "the window manager (openbox) did not start"

dbus-daemon --session --nofork --address="unix:dir=$work/run" --print-address=3 \
    3>"$work/bus" >"$work/dbus.log" 2>&1 &
pids+=($!)
until_true 30 has . "$work/bus" || fail "the session D-Bus did not start"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")

"$bus_launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
        grep -q 'unix:'
}
until_true 30 a11y_bus_up || fail "the accessibility bus did not start"

log=$work/orca.log
"$python" "$helper" orca "$log" "$work/prefs" >"$work/orca.out" 2>&1 &
orca_pid=$!
pids+=($orca_pid)
# Orca speaks its greeting once it listens to the desktop.
orca_ready() { kill -0 "$orca_pid" && has "SPEECH OUTPUT: 'Screen reader on." "$log"; }
until_true 60 orca_ready || { tail -n 5 "$work/orca.out"; fail "Orca did not start"; }

mark() { echo "$(wc -l <"$log") $*" >>"$work/marks"; }
# quiet: until Orca's log has been still for half a second (4 s at most), so that what a step
# makes Orca say twice is counted with that step.
quiet() {
    local before after end
    end=$((SECONDS + 4))
    before=$(wc -l <"$log")
    while [ $SECONDS -lt $end ]; do
        sleep 0.5
        after=$(wc -l <"$log")
        [ "$after" = "$before" ] && break
        before=$after
    done
}

# Each step: its keys, and what it must make Orca say, once. A loaded machine may be slow to
# answer a key, so each step waits for its utterances (60 s at most) before the next begins.
tab=$'\t'
# A verse reached from elsewhere is one notification; the tree speaks its item in two parts.
steps=("0 start" "1 alt+Right" "2 alt+Left" "3 Tab" "4 ctrl+g" "5 type:jn 3:16" "6 Return"
       "7 ctrl+f" "8 type:Jesus wept" "9 F1")
cat >"$work/expected" <<EOF
0 start${tab}The books of the scripture; choose one to read.
1 alt+Right${tab}Genesis 1:2. And the earth was without form, and void; and darkness was upon the face of the deep. And the Spirit of God moved upon the face of the waters.
2 alt+Left${tab}Genesis 1:1. In the beginning God created the heaven and the earth.
3 Tab${tab}Chapters and verses tree
3 Tab${tab}Genesis 1:1.
3 Tab${tab}In the beginning God created the heaven and the earth.
4 ctrl+g${tab}Go to text.
6 Return${tab}John 3:16.
6 Return${tab}For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should not perish, but have everlasting life.
7 ctrl+f${tab}Search text.
8 type:Jesus wept${tab}1 verse.
9 F1${tab}About... dialog Lumoria, version $version.
EOF
# heard STEP: waits until Orca has said, since STEP began, everything expected of it.
heard() {
    local texts=()
    mapfile -t texts < <(sed -n "s/^$1$tab//p" "$work/expected")
    [ ${#texts[@]} -gt 0 ] || return 0
    "$python" "$helper" wait "$log" "$(tail -n1 "$work/marks" | cut -d' ' -f1)" 60 "${texts[@]}"
}

mark "${steps[0]}"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$program" >"$work/program.log" 2>&1 \
    </dev/null &
program_pid=$!
pids+=($program_pid)
window_shown() {
    kill -0 "$program_pid" &&
        window=$(xdotool search --onlyvisible --pid "$program_pid" | tail -n1) &&
        [ -n "$window" ]
}
window=
until_true 60 window_shown || fail "$program showed no window"
"$python" "$helper" registered "$program_pid" 60 ||
    fail "$program did not register with the accessibility bus"
timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1 ||
    xdotool windowfocus "$window" >/dev/null 2>&1
heard "${steps[0]}"
quiet

for step in "${steps[@]:1}"; do
    keys=${step#* }
    kill -0 "$program_pid" 2>/dev/null || fail "$program ended before step $step"
    kill -0 "$orca_pid" 2>/dev/null || fail "Orca ended before step $step"
    mark "$step"
    case $keys in
        type:*) xdotool type --delay 60 -- "${keys#type:}" ;;
        *) xdotool key --clearmodifiers -- "$keys" ;;
    esac
    heard "$step"
    quiet
done
kill -0 "$program_pid" 2>/dev/null || fail "$program ended during the run"

"$python" "$helper" check "$log" "$work/marks" "$work/expected"
