#!/bin/sh
# Installs the built program into a scratch folder with DESTDIR and checks what lands there:
# exactly the expected files, a desktop entry and AppStream metadata that the freedesktop
# validators pass without a warning (also with a bug tracker set), icons of their folders'
# sizes, and a manual page that renders cleanly.
# Usage: install-tree.sh BUILD_DIR EXPECTED_FILES APPLICATION_ID
set -eu
build=$1
expected=$2
id=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/packaging-checks.sh"

need cmake desktop-file-validate appstreamcli rsvg-convert file man

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM

DESTDIR=$scratch/root cmake --install "$build" --prefix /usr >"$scratch/install.log" ||
    fail "cmake --install failed: $(cat "$scratch/install.log")"

outside=$(cd "$scratch/root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "installed outside the prefix: $outside"
(cd "$scratch/root/usr" && find . ! -type d | sed 's|^\./||') >"$scratch/installed"
same_files "$expected" "$scratch/installed"

check_desktop_files "$scratch/root" "$id"
check_manual_page "$scratch/root"

# A publisher with a bug tracker: the metadata names it, and still validates.
tracker=https://bugs.example.org/lumoria
cmake -S "$here/../.." -B "$scratch/tracker" -DLUMORIA_BUGTRACKER_URL="$tracker" \
    -DLUMORIA_BUILD_TESTS=OFF -DLUMORIA_BUILD_BENCHMARKS=OFF >"$scratch/tracker.log" 2>&1 ||
    fail "cmake with a bug tracker failed: $(cat "$scratch/tracker.log")"
metainfo=$scratch/tracker/packaging/$id.metainfo.xml
grep -q "<url type=\"bugtracker\">$tracker</url>" "$metainfo" || fail "no bug tracker in $metainfo"
report=$(appstreamcli validate --no-net --strict --override=cid-maybe-not-rdns=pedantic \
    "$metainfo" 2>&1) || fail "appstreamcli validate with a bug tracker: $report"
grep -q bugtracker "$scratch/root/usr/share/metainfo/$id.metainfo.xml" &&
    fail "a bug tracker is named though none is set"
echo "install-tree: all checks passed"
