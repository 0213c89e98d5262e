#!/bin/bash
# Installs the Windows program silently under Wine, per machine and per user, and each time
# checks the shortcut, the Add/Remove Programs entry and the licences; drives the installed
# program from outside on a private X display (window size, the page's text and its line spacing,
# a search, going to a reference, copying, the About box, the window on a screen too small for
# its scale) and takes screenshots of it; installs and uninstalls while the program runs, over a
# newer and an older version and over an installation of the other mode; then uninstalls silently
# and checks that nothing the installer made is left.
# The prefix has Windows' dialog font, Tahoma (Debian's fonts-wine), installed as Windows
# installs its fonts.
#
#   installer.sh INSTALLER WORK_DIR PUBLISHER_URL VERSION PROGRAM PORTABLE_ZIP
#
# At the desktop scales of 150% and 200% the window must be drawn at those steps, on a screen too
# small for it at the largest step that fits. Every step prints what it checked; the first
# failure ends the test with its reason.
set -u
installer=$1
work=$2
publisher_url=$3
version=$4
program=$5
portable_zip=$6

fail() {
    echo "FAILED: $*"
    exit 1
}
step() {
    echo "-- $*"
}

for tool in wine wineserver Xvfb xdotool xwininfo xclip import tesseract flock unzip; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (scripts/windows.sh installs it)"
done
[ -f "$installer" ] || fail "no installer at $installer"
[ -f "$portable_zip" ] || fail "no portable zip at $portable_zip"
tahoma=/usr/share/wine/fonts/tahoma.ttf
[ -f "$tahoma" ] || fail "Wine's Tahoma is not installed (fonts-wine; scripts/windows.sh installs it)"

rm -rf "$work"
mkdir -p "$work" || exit 1
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
# No offer to download Mono or Gecko, and no menu entries written outside the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# A private X server on a display it picks itself; its second screen is a laptop's.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -screen 1 1280x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
cleanup() {
    wineserver -k 2>/dev/null
    kill "$xvfb" 2>/dev/null
}
trap cleanup EXIT

step "a fresh Wine prefix"
timeout 600 wine wineboot --init >"$work/wineboot.log" 2>&1 || fail "Wine cannot start: $(tail -n 3 "$work/wineboot.log")"
wineserver -w
# Windows keeps its fonts in its Fonts folder, each named in the registry: Qt's FreeType engine
# finds their files there. Wine's own fonts are only known to its GDI.
fonts_key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
for face in "Tahoma|tahoma.ttf" "Tahoma Bold|tahomabd.ttf"; do
    cp "/usr/share/wine/fonts/${face#*|}" "$WINEPREFIX/drive_c/windows/Fonts/" ||
        fail "cannot install ${face#*|}"
    wine reg add "$fonts_key" /v "${face%|*} (TrueType)" /t REG_SZ /d "${face#*|}" /f >/dev/null 2>&1 ||
        fail "cannot register ${face#*|}"
done
wineserver -w

unix_path() {
    winepath -u "$1" 2>/dev/null | tr -d '\r'
}
windows_variable() {
    wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'
}
# What lies under drive C outside Wine's own system folder and temporary files, before and after.
list_drive() {
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print |
        sort)
}
reg_value() {
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v name="$2" '$1 == name { $1 = ""; $2 = ""; sub(/^  */, ""); print }'
}

start_menu_machine=$(unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')
start_menu_user="$(unix_path "$(windows_variable APPDATA)")/Microsoft/Windows/Start Menu/Programs"
local_app_data=$(windows_variable LOCALAPPDATA)
user_programs="$(unix_path "$local_app_data")/Programs"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumoria'

# mode, folder, Start menu, registry root
modes=(
    "AllUsers|$(unix_path 'C:\Program Files')/Lumoria|$start_menu_machine|HKLM"
    "CurrentUser|$user_programs/Lumoria|$start_menu_user|HKCU"
)

install() {
    local mode=$1 folder=$2 menu=$3 root=$4 other_root
    step "$mode: silent install"
    timeout 300 wine "$installer" /S "/$mode" >"$work/install-$mode.log" 2>&1 ||
        fail "the installer failed: $(tail -n 3 "$work/install-$mode.log")"
    wineserver -w
    [ -f "$folder/lumoria.exe" ] || fail "no program in $folder"
    [ -f "$folder/uninstall.exe" ] || fail "no uninstaller in $folder"
    [ -f "$menu/Lumoria.lnk" ] || fail "no Start menu shortcut in $menu"
    local expected=(
        "DisplayName|Lumoria"
        "Publisher|Callowby"
        "DisplayVersion|$version"
        "URLInfoAbout|$publisher_url"
        "HelpLink|$publisher_url"
        "URLUpdateInfo|$publisher_url"
        "DisplayIcon|$(winepath -w "$folder/lumoria.exe" 2>/dev/null | tr -d '\r'),0"
    )
    local entry value
    for entry in "${expected[@]}"; do
        value=$(reg_value "$root\\$key" "${entry%%|*}")
        [ "$value" = "${entry#*|}" ] ||
            fail "$root uninstall entry: ${entry%%|*} is '$value', not '${entry#*|}'"
    done
    value=$(reg_value "$root\\$key" EstimatedSize)
    # In KiB, as Windows shows it: the program is a few megabytes.
    [ -n "$value" ] && [ $((value)) -gt 1000 ] || fail "$root uninstall entry: EstimatedSize is '$value'"
    value=$(reg_value "$root\\$key" InstallDate)
    [[ "$value" =~ ^20[0-9]{2}(0[1-9]|1[0-2])(0[1-9]|[12][0-9]|3[01])$ ]] ||
        fail "$root uninstall entry: InstallDate is '$value', not YYYYMMDD"
    other_root=HKCU
    [ "$root" = HKCU ] && other_root=HKLM
    wine reg query "$other_root\\$key" >/dev/null 2>&1 && fail "an uninstall entry in $other_root too"
    echo "program, uninstaller, shortcut and the $root uninstall entry are there"
    check_licences "$folder" "the installed folder"
}

# The program's licence, the notice of what it contains and each licence text it names.
check_licences() {
    local folder=$1 where=$2 file
    for file in LICENSE.txt THIRD-PARTY-NOTICES.txt LICENSES/LGPL-3.0.txt LICENSES/GPL-3.0.txt; do
        [ -s "$folder/$file" ] || fail "$where has no $file"
    done
    for file in $(grep -o 'LICENSES/[A-Za-z0-9._-]*\.txt' "$folder/THIRD-PARTY-NOTICES.txt" | sort -u); do
        [ -s "$folder/$file" ] || fail "$where has no $file, which THIRD-PARTY-NOTICES.txt names"
    done
    grep -q "public domain" "$folder/LICENSE.txt" || fail "$where: LICENSE.txt says nothing of the text's public domain"
    echo "$where carries the licences: $(ls "$folder/LICENSES" | wc -l) texts"
}

uninstall() {
    local mode=$1 folder=$2 menu=$3 root=$4
    step "$mode: silent uninstall"
    # The uninstaller runs from a copy of itself, so the wait is for every Wine process.
    wine "$folder/uninstall.exe" /S >"$work/uninstall-$mode.log" 2>&1 ||
        fail "the uninstaller failed: $(tail -n 3 "$work/uninstall-$mode.log")"
    timeout 120 wineserver -w
    [ ! -e "$folder" ] || fail "$folder is left: $(ls -A "$folder")"
    [ ! -e "$menu/Lumoria.lnk" ] || fail "the shortcut is left"
    wine reg query "$root\\$key" >/dev/null 2>&1 && fail "the $root uninstall entry is left"
    echo "no folder, shortcut or uninstall entry left"
}

# The uninstall entry's QuietUninstallString, run as a deployment script runs it: its exit code,
# once it has returned.
quiet_uninstall() {
    local root=$1 command
    command=$(reg_value "$root\\$key" QuietUninstallString)
    [ -n "$command" ] || fail "$root uninstall entry: no QuietUninstallString"
    printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$command" >"$WINEPREFIX/drive_c/quiet-uninstall.bat"
    timeout 300 wine cmd /c 'C:\quiet-uninstall.bat' >"$work/quiet-uninstall.log" 2>&1
    local code=$?
    rm -f "$WINEPREFIX/drive_c/quiet-uninstall.bat"
    return $code
}

# What the uninstaller leaves of its copy in the Temp folder, where Windows runs it from.
uninstaller_copies() {
    find "$(unix_path "$(windows_variable TEMP)")" -maxdepth 1 -name '~nsu*' 2>/dev/null
}

# The page of the window's screenshot (its right half) read as text: every letter is there.
expect_page_text() {
    local image=$1 what=$2 expected=$3 text
    convert "$image" -gravity east -crop 50%x100%+0+0 +repage -colorspace Gray -resize 200% \
        "$work/page-large.png" || fail "cannot read the page of $image"
    tesseract "$work/page-large.png" "$work/page" >/dev/null 2>&1
    text=$(tr '\n' ' ' <"$work/page.txt" | tr -s ' ')
    case "$text" in
        *"$expected"*) echo "$what: the page reads \"$expected\"" ;;
        *) fail "$what: the page reads '$text', not '$expected'" ;;
    esac
}

# Started from its installed folder: waits for its window.
start_program() {
    wine "$1/lumoria.exe" >"$work/running.log" 2>&1 &
    wait_window '^Lumoria$' >/dev/null || fail "the program mapped no window"
}
stop_program() {
    wine taskkill /IM lumoria.exe >/dev/null 2>&1
    timeout 30 wineserver -w || fail "the program did not end when asked to close"
}

# With the program running from its folder, neither the installer nor the uninstaller touches
# anything, and both end with a non-zero code. The installed program differs from the new one
# by one byte at its end, so that a replaced file shows.
while_running() {
    local mode=$1 folder=$2 menu=$3 root=$4
    step "$mode: installing and uninstalling while the program runs"
    printf 'x' >>"$folder/lumoria.exe"
    cp "$folder/lumoria.exe" "$work/running-copy.exe"
    start_program "$folder"
    timeout 300 wine "$installer" /S "/$mode" >"$work/install-running.log" 2>&1 &&
        fail "the installer succeeded while the program ran"
    cmp -s "$folder/lumoria.exe" "$work/running-copy.exe" || fail "the installer changed the running program"
    echo "the installer refused with a non-zero code and left the program as it was"
    quiet_uninstall "$root" && fail "the uninstaller succeeded while the program ran"
    cmp -s "$folder/lumoria.exe" "$work/running-copy.exe" || fail "the uninstaller changed the running program"
    [ -f "$folder/uninstall.exe" ] && [ -f "$menu/Lumoria.lnk" ] || fail "the uninstaller removed files while the program ran"
    wine reg query "$root\\$key" >/dev/null 2>&1 || fail "the uninstaller removed the entry while the program ran"
    echo "the uninstaller refused with a non-zero code: program, uninstaller, shortcut and entry are there"
    stop_program
    timeout 300 wine "$installer" /S "/$mode" >"$work/install-after.log" 2>&1 ||
        fail "the installer failed once the program had ended"
    wineserver -w
    cmp -s "$folder/lumoria.exe" "$program" || fail "the installer did not replace the program"
    echo "once it had ended, the installer replaced the program"
}

# Over a newer version the installer refuses silently; over an older one it replaces it in
# place: one entry, one shortcut, the new version. The version is the entry's, as the installer
# reads it.
upgrades() {
    local mode=$1 folder=$2 menu=$3 root=$4 value
    step "$mode: over a newer and an older version"
    wine reg add "$root\\$key" /v DisplayVersion /t REG_SZ /d 99.0.0.0 /f >/dev/null 2>&1
    timeout 300 wine "$installer" /S "/$mode" >"$work/install-newer.log" 2>&1 &&
        fail "the installer replaced a newer version silently"
    value=$(reg_value "$root\\$key" DisplayVersion)
    [ "$value" = 99.0.0.0 ] || fail "over a newer version the entry became $value"
    echo "over 99.0.0.0 it refused with a non-zero code"
    wine reg add "$root\\$key" /v DisplayVersion /t REG_SZ /d 0.9.0.0 /f >/dev/null 2>&1
    printf 'x' >>"$folder/lumoria.exe"
    timeout 300 wine "$installer" /S "/$mode" >"$work/install-older.log" 2>&1 ||
        fail "the installer failed over an older version"
    wineserver -w
    value=$(reg_value "$root\\$key" DisplayVersion)
    [ "$value" = "$version" ] || fail "after the upgrade the entry reads $value"
    cmp -s "$folder/lumoria.exe" "$program" || fail "the upgrade did not replace the program"
    [ "$(find "$menu" -name 'Lumoria*.lnk' | wc -l)" = 1 ] || fail "more than one shortcut after the upgrade"
    echo "over 0.9.0.0 it replaced the program in place: one entry reading $version, one shortcut"
}

# The mapped window of that title: asked again while the program is still making its windows,
# since one may go before it can be read.
wait_window() {
    local title=$1 window
    for _ in $(seq 120); do
        window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
        if [ -n "$window" ] && xwininfo -id "$window" >/dev/null 2>&1; then
            echo "$window"
            return 0
        fi
        sleep 0.25
    done
    return 1
}
window_size() {
    xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

window_origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x "," y }'
}
offset() {
    echo "$((${1%,*} + $2)),$((${1#*,} + $3))"
}

# Goes to a reference through the window's field, from wherever the keyboard focus is.
go_to() {
    keys Escape ctrl+g
    sleep 0.5
    xdotool type --delay 80 "$1"
    keys Return
    sleep 0.5
}

# The page scrolled to its end with the wheel, as a reader would, and its screenshot.
page_end() {
    xdotool mousemove --window "$1" 530 300 click --repeat 30 --delay 30 5
    sleep 1
    import -window "$1" "$2" || fail "no screenshot of the page's end"
}

# The baseline of each line of text on the page of a window's screenshot, under its reference,
# from how many dark pixels each row holds: a line is a band of rows holding any (a dot above a
# letter, a band of its own, is too low to be one), its baseline the band's last row holding half
# as many as its fullest, below which only descenders reach. Lines cut by the page's edges are
# left out.
line_baselines() {
    local width height
    read -r width height < <(identify -format '%w %h' "$1")
    convert "$1" -crop "$((width * 41 / 100))x$((height * 60 / 100))+$((width * 52 / 100))+$((height * 30 / 100))" \
        +repage -colorspace Gray -threshold 50% -negate -scale "1x$((height * 60 / 100))!" \
        -depth 16 -compress none pgm:- |
        awk 'NR > 3 { for (i = 1; i <= NF; ++i) dark[rows++] = $i }
             END {
                 for (r = 1; r < rows; ++r) if (dark[r] && !dark[r - 1]) {
                     for (end = r; end < rows && dark[end]; ++end) {}
                     if (end == rows) break
                     start[n] = r; stop[n] = end; if (end - r > tallest) tallest = end - r; ++n
                 }
                 for (b = 0; b < n; ++b) if ((stop[b] - start[b]) * 3 > tallest) {
                     peak = 0
                     for (r = start[b]; r < stop[b]; ++r) if (dark[r] > peak) peak = dark[r]
                     for (r = start[b]; r < stop[b]; ++r) if (dark[r] * 2 >= peak) base = r
                     print base
                 }
             }'
}

# The distances between one line's baseline and the next's.
line_pitches() {
    line_baselines "$1" | awk 'NR > 1 { print $1 - last } { last = $1 }'
}

# Each line of the first screenshot's page stands as far below the one before as the second's
# lines do (their middle distance), within a pixel or two of rounding.
expect_even_lines() {
    local pitches normal
    pitches=$(line_pitches "$1" | paste -sd ' ')
    normal=$(line_pitches "$2" | sort -n | awk '{ p[NR] = $1 } END { if (NR >= 3) print p[int((NR + 1) / 2)] }')
    [ -n "$normal" ] || fail "fewer than four lines of text on the page of $2"
    [ "$(wc -w <<<"$pitches")" -ge 3 ] || fail "fewer than four lines of text on the page of $1"
    local pitch
    for pitch in $pitches; do
        [ $((pitch > normal ? pitch - normal : normal - pitch)) -le 2 ] ||
            fail "lines $pitches px apart, where a verse without a long word has them $normal px apart"
    done
    echo "lines $pitches px apart, as a verse without a long word has them ($normal px)"
}

clipboard() {
    xclip -selection clipboard -o 2>/dev/null | tr -d '\r'
}
# Types into the window that has the keyboard focus, through the X server as a keyboard would.
keys() {
    xdotool key --delay 60 "$@"
}
expect_clipboard() {
    local what=$1 pattern=$2 text
    for _ in $(seq 30); do
        text=$(clipboard)
        printf '%s' "$text" | grep -Eq "$pattern" && { echo "$what: $text"; return 0; }
        sleep 0.2
    done
    fail "$what: the clipboard holds '$text', not /$pattern/"
}

drive_program() {
    local folder=$1 window size
    step "the installed program"
    wine "$folder/lumoria.exe" >"$work/program.log" 2>&1 &
    window=$(wait_window '^Lumoria$') || fail "the program mapped no window named Lumoria"
    size=$(window_size "$window")
    [ "$size" = 732x521 ] || fail "the window is $size, not 732x521"
    echo "window $window mapped at $size"
    sleep 2
    import -window root "$work/window.png" || fail "no screenshot"
    import -window "$window" "$work/window-96.png" || fail "no screenshot of the window"
    expect_page_text "$work/window-96.png" "at 96 DPI" "In the beginning God created the heaven"

    # No window manager runs: the pointer rests on the window and the X focus goes to it.
    xdotool mousemove --window "$window" 360 260 windowfocus --sync "$window"
    sleep 0.5

    step "search"
    keys ctrl+f
    xdotool type --delay 80 wept
    sleep 2
    import -window root "$work/search.png"
    # The first hit opened from the list, its book and chapter unfolded on the way, then copied:
    # its text has the word.
    keys Tab Home Return Down Return Down Return
    sleep 0.5
    printf 'nothing' | xclip -selection clipboard
    keys ctrl+c
    expect_clipboard "the first hit" '[Ww]ept'

    step "go to a reference"
    keys Escape ctrl+g
    sleep 0.5
    xdotool type --delay 80 'jn 3:16'
    keys Return
    sleep 1
    import -window root "$work/goto.png"
    printf 'nothing' | xclip -selection clipboard
    keys ctrl+c
    expect_clipboard "John 3:16" '^John 3:16 For God so loved the world'

    # The largest text on a verse with a word wider than the page: every letter still drawn, and
    # the lines as far apart as those of a verse whose words all fit, down to the broken word.
    step "Isaiah 8:1 at 300%"
    go_to 'isa 8:1'
    local _
    for _ in 1 2 3 4 5 6 7; do
        keys ctrl+equal
    done
    sleep 1
    import -window "$window" "$work/isaiah-300.png"
    expect_page_text "$work/isaiah-300.png" "Isaiah 8:1 at 300%" "Moreover the LORD said unto me"
    page_end "$window" "$work/isaiah-300-end.png"
    go_to 'isa 8:2'
    page_end "$window" "$work/isaiah-8-2-300-end.png"
    expect_even_lines "$work/isaiah-300-end.png" "$work/isaiah-8-2-300-end.png"
    keys ctrl+0
    sleep 0.5

    step "About box"
    keys F1
    local about
    about=$(wait_window '^About\.\.\.$') || fail "F1 opened no About box"
    sleep 1
    import -window "$about" "$work/about.png" || fail "no screenshot of the About box"
    # The screenshot read as text: the version comes from the program's own version resource.
    convert "$work/about.png" -colorspace Gray -resize 300% "$work/about-large.png"
    tesseract "$work/about-large.png" "$work/about" >/dev/null 2>&1
    grep -q "$version" "$work/about.txt" ||
        fail "the About box does not read $version: $(tr '\n' ' ' <"$work/about.txt")"
    echo "the About box reads $version"
    xdotool windowfocus --sync "$about"
    keys Escape
    for _ in $(seq 40); do
        xwininfo -id "$about" 2>/dev/null | grep -q IsViewable || break
        sleep 0.25
    done
    xwininfo -id "$about" 2>/dev/null | grep -q IsViewable && fail "Escape left the About box open"
    echo "Escape closed it"

    # The left button hands the move to Windows, another the program moves itself; either way
    # the window follows the drag and stays where the button came up.
    local button start moved
    for button in 1 3; do
        step "dragging the book with button $button"
        start=$(window_origin "$window")
        xdotool mousemove --window "$window" 150 505
        sleep 0.3
        xdotool mousedown "$button"
        sleep 0.3
        for _ in 1 2 3 4 5; do
            xdotool mousemove_relative -- 20 10
            sleep 0.1
        done
        sleep 0.3
        xdotool mouseup "$button"
        sleep 0.5
        xdotool mousemove_relative -- 40 40
        sleep 0.5
        moved=$(window_origin "$window")
        [ "$moved" = "$(offset "$start" 100 50)" ] ||
            fail "the window went from $start to $moved, not by 100,50"
        echo "moved from $start to $moved"
    done

    step "closing"
    xdotool windowfocus --sync "$window"
    keys alt+F4
    timeout 30 wineserver -w || fail "the program did not end"
}

# The desktop's scale, as Windows' display settings set it, and the window's size at it.
scales=(
    "120|"
    "144|1098x782"
    "192|1464x1042"
)

check_scales() {
    local folder=$1 row dpi expected window size
    for row in "${scales[@]}"; do
        IFS='|' read -r dpi expected <<<"$row"
        step "desktop at $dpi DPI"
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
            >/dev/null 2>&1 || fail "cannot set the desktop's DPI"
        # Wine reads the scale when its server starts.
        wineserver -k
        wineserver -w
        wine "$folder/lumoria.exe" >"$work/program-$dpi.log" 2>&1 &
        window=$(wait_window '^Lumoria$') || fail "the program mapped no window at $dpi DPI"
        sleep 1
        size=$(window_size "$window")
        import -window "$window" "$work/window-$dpi.png"
        [ -z "$expected" ] || [ "$size" = "$expected" ] || fail "at $dpi DPI the window is $size, not $expected"
        echo "window mapped at $size"
        expect_page_text "$work/window-$dpi.png" "at $dpi DPI" "In the beginning God created the heaven"
        stop_program
    done
    wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
    wineserver -k
    wineserver -w
}

# At 200% on a 1280x900 screen the window would be 1464x1042: it opens at the largest step that
# fits, 150%, centred on the screen.
small_screen() {
    local folder=$1 window size origin
    step "desktop at 192 DPI on a 1280x900 screen"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1 ||
        fail "cannot set the desktop's DPI"
    wineserver -k
    wineserver -w
    local display=$DISPLAY
    export DISPLAY="$display.1"
    wine "$folder/lumoria.exe" >"$work/program-small.log" 2>&1 &
    window=$(wait_window '^Lumoria$') || fail "the program mapped no window on the small screen"
    sleep 1
    size=$(window_size "$window")
    origin=$(window_origin "$window")
    import -window root "$work/small-screen.png"
    [ "$size" = 1098x782 ] || fail "on the small screen the window is $size, not 1098x782 (150%)"
    # Centred within the pixel that halving and the scale round away.
    local x=${origin%,*} y=${origin#*,}
    [ $((x - 91)) -ge -1 ] && [ $((x - 91)) -le 1 ] && [ $((y - 59)) -ge -1 ] && [ $((y - 59)) -le 1 ] ||
        fail "on the small screen the window is at $origin, not centred at 91,59"
    echo "window mapped at $size, at $origin: wholly on the screen, centred"
    stop_program
    export DISPLAY=$display
    wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
    wineserver -k
    wineserver -w
}

step "the portable zip"
unzip -q "$portable_zip" -d "$work/portable" || fail "cannot unpack $portable_zip"
cmp -s "$work/portable/Lumoria/lumoria.exe" "$program" || fail "the zip's program is not the built one"
check_licences "$work/portable/Lumoria" "the zip"

before=$(list_drive)
IFS='|' read -r mode folder menu root <<<"${modes[0]}"
install "$mode" "$folder" "$menu" "$root"
drive_program "$folder"
check_scales "$folder"
small_screen "$folder"
while_running "$mode" "$folder" "$menu" "$root"
upgrades "$mode" "$folder" "$menu" "$root"
step "$mode: the entry's quiet uninstall, waited for"
quiet_uninstall "$root" || fail "the quiet uninstall failed: $(tail -n 3 "$work/quiet-uninstall.log")"
# No wait for Wine's processes: the command returned once the removal was done, all but the
# uninstaller's own file, which goes once it has ended.
left=$(ls -A "$folder" 2>/dev/null | grep -vx uninstall.exe)
[ -z "$left" ] || fail "the quiet uninstall returned with files still there: $left"
wine reg query "$root\\$key" >/dev/null 2>&1 && fail "the quiet uninstall returned with the entry still there"
[ ! -e "$menu/Lumoria.lnk" ] || fail "the quiet uninstall returned with the shortcut still there"
timeout 120 wineserver -w
[ ! -e "$folder" ] || fail "$folder is left: $(ls -A "$folder")"
echo "it returned once the program, the notices, the shortcut and the entry were gone; then the folder went"

# Per user, then per machine over it: the per-user installation goes first, and Windows lists
# Lumoria once. The uninstaller then runs as Add/Remove Programs starts it, from its copy.
IFS='|' read -r user_mode user_folder user_menu user_root <<<"${modes[1]}"
install "$user_mode" "$user_folder" "$user_menu" "$user_root"
step "$mode over $user_mode"
timeout 300 wine "$installer" /S "/$mode" >"$work/install-over-user.log" 2>&1 ||
    fail "the installer failed over the per-user installation: $(tail -n 3 "$work/install-over-user.log")"
wineserver -w
wine reg query "$user_root\\$key" >/dev/null 2>&1 && fail "the per-user entry is still there: Lumoria is listed twice"
[ ! -e "$user_folder" ] || fail "the per-user folder is still there: $(ls -A "$user_folder")"
[ -f "$folder/lumoria.exe" ] || fail "no program in $folder"
wine reg query "$root\\$key" >/dev/null 2>&1 || fail "no $root entry"
echo "the per-user installation was removed: one entry, in $root"
uninstall "$mode" "$folder" "$menu" "$root"
[ -z "$(uninstaller_copies)" ] || fail "the uninstaller left its copy in Temp: $(uninstaller_copies)"
echo "no copy of the uninstaller left in Temp"
# The per-user programs folder is Windows' own, made for the first program installed into it
# and kept, as Windows keeps it.
user_programs_on_c=$(printf '%s' "${local_app_data#?:\\}" | tr '\\' /)/Programs
after=$(list_drive | grep -vxF "./$user_programs_on_c")
[ "$before" = "$after" ] || fail "files differ from before the installation:
$(diff <(echo "$before") <(echo "$after"))"
echo "drive C holds what it held before"
echo "screenshots: $work/*.png"
