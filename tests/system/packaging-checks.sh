# Checks shared by the installation and package tests; sourced, not run.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# need TOOL...: fails, naming the tool, when one is missing (scripts/setup.sh installs them).
need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing; run scripts/setup.sh"
    done
}

# same_files EXPECTED ACTUAL: the two lists of paths hold the same paths. The sorted copies
# go beside ACTUAL, in the caller's scratch folder.
same_files() {
    sort "$1" >"$2.expected"
    sort "$2" >"$2.sorted"
    diff -u "$2.expected" "$2.sorted" >&2 || fail "the files differ from the expected ones"
}

# check_desktop_files ROOT ID: the desktop entry, the AppStream metadata and the icons
# installed under ROOT/usr.
check_desktop_files() {
    root=$1
    id=$2
    prefix=$root/usr
    entry=$prefix/share/applications/$id.desktop
    metainfo=$prefix/share/metainfo/$id.metainfo.xml

    # desktop-file-validate exits 0 on warnings: any output at all fails.
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
    [ -z "$report" ] || fail "desktop-file-validate: $report"

    # Strict fails on warnings and infos as well. The one info let through is that the
    # placeholder domain's top level, "example", is not a real one.
    for command in validate validate-tree; do
        case $command in
        validate) target=$metainfo ;;
        validate-tree) target=$root ;;
        esac
        report=$(appstreamcli "$command" --no-net --strict \
            --override=cid-maybe-not-rdns=pedantic "$target" 2>&1) ||
            fail "appstreamcli $command: $report"
    done

    for size in 16 24 32 48 64 128 256; do
        icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
        file "$icon" | grep -q "PNG image data, $size x $size," ||
            fail "not a $size pixel PNG: $(file "$icon")"
    done
    rendered=$(mktemp)
    rsvg-convert --width=64 --height=64 --output="$rendered" \
        "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "the SVG icon does not render"
    file "$rendered" | grep -q "PNG image data, 64 x 64," || fail "the SVG icon renders wrongly"
    rm -f "$rendered"
}

# check_manual_page ROOT: the installed manual page renders without a warning from man and
# groff, and has every section a reader looks for.
check_manual_page() {
    page=$1/usr/share/man/man1/lumoria.1.gz
    MANWIDTH=80 man --warnings -l "$page" >"$page.txt" 2>"$page.warnings" ||
        fail "man cannot render the manual page: $(cat "$page.warnings")"
    [ ! -s "$page.warnings" ] || fail "man: $(cat "$page.warnings")"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS ENVIRONMENT FILES "EXIT STATUS" \
        "SEE ALSO" AUTHORS; do
        grep -qx "$section" "$page.txt" || fail "the manual page has no $section section"
    done
    for variable in QT_SCALE_FACTOR QT_LOGGING_RULES lumoria.loader.warning=true QT_QPA_PLATFORM; do
        grep -q "$variable" "$page.txt" || fail "the manual page does not name $variable"
    done
    rm -f "$page.txt" "$page.warnings"
}
