#!/usr/bin/env bash
# The reader's window as a desktop shows it, under the window managers readers run: openbox
# alone (no compositing manager: the window takes the book's outline), openbox with xcompmgr and
# xfwm4 with its own compositor (the picture's transparency), each at 100%, 150% and 200%. In a
# screenshot the desktop shows at the book's corners and between the ribbons, and the page is
# the book's. The program loads no OpenGL unless the environment names an
# integration, which it then keeps.
#   window-managers.sh PROGRAM
# Xvfb, the window managers and PROGRAM run privately and are stopped at the end. A missing tool
# skips the test, or fails it under CI (missing.sh).
set -u

program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../missing.sh"
fail() { echo "window-managers: $*"; exit 1; }
[ -x "$program" ] || fail "no program $program"
. "$here/waiting.sh"
need_tools Xvfb openbox xcompmgr xfwm4 dbus-daemon xdotool xwininfo xprop import convert

work=$(mktemp -d) || fail "no temporary folder"
pids=()
stop_all() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        stop "${pids[i]}"
    done
    rm -rf "$work"
}
trap stop_all EXIT
trap 'exit 130' INT TERM HUP

mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER XDG_CURRENT_DESKTOP \
      QT_QPA_PLATFORMTHEME QT_SCALE_FACTOR QT_FONT_DPI QT_SCREEN_SCALE_FACTORS \
      QT_XCB_GL_INTEGRATION
export HOME=$work/home XDG_CONFIG_HOME=$work/home XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb

# -wr: a white root, which no part of the book is.
Xvfb -displayfd 3 -dpi 96 -screen 0 1920x1200x24 -wr -nolisten tcp \
     3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
until_true 30 has '[0-9]' "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(tr -dc 0-9 <"$work/display")

wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# pixel X Y: "R G B" of the screenshot at X,Y.
pixel() {
    convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:
}
# The desktop as the screenshot shows it beside the window: white, or the compositing manager's
# own grey.
desktop=""
is_desktop() { [ "$1 $2 $3" = "$desktop" ]; }
# The page's paper: light, warm, and not the desktop.
is_paper() { [ "$1" -gt 180 ] && [ "$1" -ge "$3" ] && ! is_desktop "$@"; }

# check NAME SCALE [VARIABLE=VALUE]: starts PROGRAM, finds its window, looks at the screenshot.
failures=0
check() {
    local name=$1 scale=$2
    shift 2
    env "$@" "$program" >"$work/program.log" 2>&1 &
    local pid=$!
    local window=""
    found() { window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1); [ -n "$window" ]; }
    if ! until_true 30 found; then
        echo "FAIL $name: no window appeared"
        failures=$((failures + 1))
        stop "$pid"
        return
    fi
    sleep 1.5
    import -window root "$work/shot.png"
    local info x y
    info=$(xwininfo -id "$window")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    local problems=""
    desktop=$(pixel 2 2)
    # Points of the window at 100%, scaled as the window is.
    at() { pixel $((x + $1 * scale / 100)) $((y + $2 * scale / 100)); }
    is_desktop $(at 1 1) || problems+=" corner:$(at 1 1)"
    is_desktop $(at 277 3) || problems+=" between-ribbons:$(at 277 3)"
    is_paper $(at 549 400) || problems+=" page:$(at 549 400)"
    local gl
    gl=$(grep -c 'libGLX_mesa\|libLLVM\|_dri\.so' "/proc/$pid/maps")
    case " $* " in
    *QT_XCB_GL_INTEGRATION=*) [ "$gl" -gt 0 ] || problems+=" the-integration-asked-was-not-loaded" ;;
    *) [ "$gl" -eq 0 ] || problems+=" OpenGL-loaded" ;;
    esac
    stop "$pid"
    if [ -n "$problems" ]; then
        echo "FAIL $name:$problems"
        cp "$work/shot.png" "${WINDOW_MANAGERS_SHOTS:-$work}/$name.png" 2>/dev/null
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
    [ -z "${WINDOW_MANAGERS_SHOTS:-}" ] || cp "$work/shot.png" "$WINDOW_MANAGERS_SHOTS/$name.png"
}

run_under() {
    local wm=$1
    check "$wm-100" 100
    check "$wm-200" 200 QT_SCALE_FACTOR=2
    check "$wm-150-fontdpi" 150 QT_FONT_DPI=144
}

openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!
pids+=($openbox_pid)
until_true 30 wm_up || fail "openbox did not start"
run_under openbox
check openbox-glx-asked 100 QT_XCB_GL_INTEGRATION=xcb_glx

# A compositing manager says nothing when it is ready; it is, long before this.
xcompmgr >"$work/xcompmgr.log" 2>&1 &
pids+=($!)
sleep 1.5
run_under openbox-xcompmgr
stop "${pids[-1]}"
unset 'pids[-1]'
stop "$openbox_pid"
unset 'pids[-1]'

# xfwm4 reads its settings over the session bus.
dbus-daemon --session --nofork --address="unix:dir=$work/run" --print-address=3 \
    3>"$work/bus" >"$work/dbus.log" 2>&1 &
pids+=($!)
until_true 30 has . "$work/bus" || fail "the session D-Bus did not start"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
xfwm4 --compositor=on >"$work/xfwm4.log" 2>&1 &
pids+=($!)
until_true 30 wm_up || fail "xfwm4 did not start"
sleep 1.5
run_under xfwm4

[ "$failures" -eq 0 ] || fail "$failures of the checks failed"
echo "window-managers: all checks passed"
