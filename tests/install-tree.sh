#!/bin/sh
# Installs the built program into a scratch folder with DESTDIR and checks what lands there:
# exactly the expected files, a desktop entry and AppStream metadata that the freedesktop
# validators pass without a warning, and icons of their folders' sizes.
# Usage: install-tree.sh BUILD_DIR EXPECTED_FILES APPLICATION_ID
set -eu
build=$1
expected=$2
id=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/packaging-checks.sh"

need cmake desktop-file-validate appstreamcli rsvg-convert file

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM

DESTDIR=$scratch/root cmake --install "$build" --prefix /usr >"$scratch/install.log" ||
    fail "cmake --install failed: $(cat "$scratch/install.log")"

outside=$(cd "$scratch/root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "installed outside the prefix: $outside"
(cd "$scratch/root/usr" && find . ! -type d | sed 's|^\./||') >"$scratch/installed"
same_files "$expected" "$scratch/installed"

check_desktop_files "$scratch/root" "$id"
echo "install-tree: all checks passed"
