#!/bin/bash
# Checks that the notices shipped with the Windows program name every component linked into it,
# each with its licence text: the components are read from the linker's map of lumoria.exe
# (every archive member it took, through packaging/windows/notices/bundled.txt) and from the
# static Qt's configuration (the third-party libraries it bundles instead of the system's).
#
#   licences.sh LINK_MAP BUNDLED_RULES NOTICES_DIR QT_PREFIX
set -u
map=$1
rules=$2
notices=$3
qt=$4

fail() {
    echo "FAILED: $*"
    exit 1
}
for file in "$map" "$rules" "$notices/THIRD-PARTY-NOTICES.txt" "$notices/LICENSE.txt"; do
    [ -f "$file" ] || fail "no $file"
done
[ -d "$qt/mkspecs" ] || fail "no static Qt at $qt"

# archive(member) for every member the linker took, the archive by its file name.
members=$(awk '/^Archive member included/ { on = 1; next }
               /^(Discarded input sections|Allocating common symbols|Memory Configuration)/ { on = 0 }
               on && /^[^ \t]/ { print $1 }' "$map" | sed 's|.*/||' | LC_ALL=C sort -u)
[ -n "$members" ] || fail "the map names no archive member"

declare -A needed=()
unmatched=()
while IFS= read -r member; do
    # A member may belong to several components: Qt's own objects carry bundled code.
    matched=0
    while IFS='|' read -r patterns component; do
        case "$patterns" in '' | '#'*) continue ;; esac
        for pattern in $patterns; do
            # shellcheck disable=SC2254
            case "$member" in $pattern)
                matched=1
                needed[$component]="$member"
                break
                ;;
            esac
        done
    done <"$rules"
    [ "$matched" = 1 ] || unmatched+=("$member")
done <<<"$members"
((${#unmatched[@]} == 0)) || fail "linked but in no line of $(basename "$rules"): ${unmatched[*]}"

# What the static Qt's configuration bundles: its own builds of third-party libraries, and the
# features it builds from its bundled sources.
declare -A qt_libraries=([qtfreetype]=FreeType [qtharfbuzz]=HarfBuzz [qtlibpng]=libpng
    [qtpcre2]=PCRE2 [qtlibjpeg]=libjpeg [qtzlib]=zlib)
for library in "$qt"/lib/libqt*.a; do
    name=$(basename "$library" .a)
    name=${name#lib}
    [ "$name" = qtmain ] && continue
    [ -n "${qt_libraries[$name]:-}" ] || fail "the static Qt bundles $name, which no line here names"
    needed[${qt_libraries[$name]}]="Qt's $name"
done
features=$(sed -n 's/^QT\.[a-z_]*\.enabled_features *= *//p' "$qt"/mkspecs/modules/qt_lib_*.pri | tr ' ' '\n')
config=$(sed -n 's/^QT_CONFIG *+= *//p' "$qt/mkspecs/qconfig.pri" | tr ' ' '\n')
for row in doubleconversion:double-conversion textmarkdownreader:MD4C; do
    if grep -qx "${row%%:*}" <<<"$features" && ! grep -qx "system-${row%%:*}" <<<"$features"; then
        needed[${row#*:}]="Qt's feature ${row%%:*}"
    fi
done
grep -qx system-zlib <<<"$config" || needed[zlib]="Qt's own zlib"

# Each component in the notices, with a licence file that is there; or, for public-domain
# code, with the notice alone.
count=0
for component in "${!needed[@]}"; do
    case "$component" in Lumoria | Windows) continue ;; esac
    entry=$(awk -v name="Component: $component" '$0 == name { on = 1; print; next }
        on && /^Component: / { exit } on { print }' "$notices/THIRD-PARTY-NOTICES.txt")
    [ -n "$entry" ] || fail "$component (${needed[$component]}) is not in THIRD-PARTY-NOTICES.txt"
    for file in $(grep -o 'LICENSES/[A-Za-z0-9._-]*\.txt' <<<"$entry"); do
        [ -s "$notices/$file" ] || fail "$component: its licence $file is missing"
    done
    count=$((count + 1))
done
# And nothing listed that is not linked: the notices say what the program contains.
while IFS= read -r component; do
    [ -n "${needed[$component]:-}" ] || fail "THIRD-PARTY-NOTICES.txt lists $component, which is not linked"
done < <(sed -n 's/^Component: //p' "$notices/THIRD-PARTY-NOTICES.txt")
echo "$(wc -l <<<"$members") archive members, $count components: each in the notices with its licence"
