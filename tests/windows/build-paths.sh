#!/bin/bash
# Checks that no path of the build machine is in what ships: the program, the portable zip's
# files and the installer. Looks for the given folders (the source, the build, the toolchain's
# cache, the home folder) and for any absolute path under a Unix top-level folder, in the files'
# ASCII and UTF-16 strings.
#
#   build-paths.sh "FOLDER..." FILE...
set -u
read -r -a folders <<<"$1"
shift

fail() {
    echo "FAILED: $*"
    exit 1
}
command -v strings >/dev/null 2>&1 || fail "strings is not installed (binutils)"
command -v unzip >/dev/null 2>&1 || fail "unzip is not installed"

# Any absolute path in a program; in the licence texts only the folders themselves, since
# Debian's records of licences name its own copies of them (/usr/share/common-licenses).
folders_pattern='^$'
for folder in "${folders[@]}"; do
    folders_pattern="$folders_pattern|$(printf '%s' "$folder" | sed 's/[][\.*^$+?(){}|]/\\&/g')"
done
any_path='(^|[^A-Za-z0-9_.~-])/(home|root|tmp|work|usr|opt|var|srv|mnt|build|nix)/'

check() {
    local name=$1 found pattern="$folders_pattern|$any_path"
    case "$name" in *.txt) pattern=$folders_pattern ;; esac
    found=$(strings -a -n 6 <"$2" | grep -E "$pattern" | head -n 5)
    [ -z "$found" ] || fail "$name holds paths of the build machine: $found"
    found=$(strings -a -n 6 -e l <"$2" | grep -E "$pattern" | head -n 5)
    [ -z "$found" ] || fail "$name holds paths of the build machine (UTF-16): $found"
}

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
for file in "$@"; do
    [ -f "$file" ] || fail "no $file"
    case "$file" in
        *.zip)
            unzip -q "$file" -d "$work/zip" || fail "cannot unpack $file"
            while IFS= read -r -d '' member; do
                check "$(basename "$file"): ${member#"$work/zip/"}" "$member"
            done < <(find "$work/zip" -type f -print0)
            ;;
        *) check "$(basename "$file")" "$file" ;;
    esac
    echo "$(basename "$file"): no path of the build machine"
done
