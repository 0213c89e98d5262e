#!/usr/bin/env bash
# Builds the Windows program on Debian 12: a static Qt, RE2 and libdeflate cross-built once with
# MinGW-w64 from Debian's own source packages into a cache outside the repository, then this
# project in build-windows/ with lumoria.exe, its installer and a portable zip.
#
#   scripts/windows.sh            everything, reusing the cache
#   scripts/windows.sh toolchain  only the cached toolchain
#   scripts/windows.sh cached     succeeds when the toolchain is in the cache
#
# LUMORIA_WINDOWS_JOBS sets the parallel jobs of the toolchain build (default: 8 at most),
# LUMORIA_WINDOWS_BUILD the program's build folder (default: build-windows/).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
stage="${1:-all}"

qt_version=5.15.8+dfsg-11+deb12u3
re2_version=20220601+dfsg-1
libdeflate_version=1.14-1
# The recipe's revision names the cache with the versions: raised whenever this script changes
# what the toolchain holds (2: no path of the cache compiled into the libraries).
recipe=2
cache="${XDG_CACHE_HOME:-$HOME/.cache}/lumoria-windows/qt-${qt_version}_re2-${re2_version}_libdeflate-${libdeflate_version}_r${recipe}"
prefix="$cache/prefix"
jobs="${LUMORIA_WINDOWS_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}"
triple=x86_64-w64-mingw32
# The sources' and the build's places, which the compilers write into __FILE__ and the debug
# information (RE2's log messages, Qt's asserts), as a neutral name: nothing of this machine ends
# up in the program.
prefix_map="-ffile-prefix-map=$cache=toolchain"
# Where Qt believes it is installed (compiled into QtCore and looked at for plugins at run time):
# a name that says what it is and exists on no user's machine. It is installed into the cache.
qt_neutral_prefix=/lumoria-static-qt-${qt_version%%+*}

packages=(
    # the build machine's own build of the tools that prepare the program's data
    g++ pkg-config qtbase5-dev qtbase5-private-dev libqt5x11extras5-dev libre2-dev libdeflate-dev
    libxcb1-dev libxcb-xfixes0-dev
    # the cross compilers with the POSIX thread model (RE2 needs std::mutex), and cmake
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 cmake make
    # the sources' unpacking, Qt's configure, and RE2's Unicode tables, which Debian's source
    # regenerates from the system's Unicode data
    dpkg-dev perl python3 python3-six unicode-data
    # the installer, the portable archive
    nsis zip
    # the tests under Wine: a private X server driven from outside, its clipboard read back, its
    # screenshots read as text; Wine's own fonts (Tahoma, Windows' dialog font), so that the text
    # is drawn in the fonts Windows has rather than in the build machine's
    wine wine64 fonts-wine xvfb xauth xdotool xclip x11-utils imagemagick tesseract-ocr
    tesseract-ocr-eng
)

install_packages() {
    local missing=() package
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    echo "Installing: ${missing[*]}"
    local sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends \
        "${missing[@]}"
}

# The machine's own archive and suites, as deb-src lines of a private source list: the system's
# apt configuration stays as it is.
write_source_list() {
    local list=$1 files=() file
    for file in /etc/apt/sources.list.d/*.sources; do [ -e "$file" ] && files+=("$file"); done
    : >"$list"
    if ((${#files[@]})); then
        awk '
            function flush() {
                if (types ~ /deb/ && uris != "" && suites != "") {
                    n = split(suites, s, " ")
                    for (i = 1; i <= n; i++)
                        printf "deb-src %s%s %s %s\n", (key != "" ? "[signed-by=" key "] " : ""), uris, s[i], components
                }
                types = uris = suites = components = key = ""
            }
            /^[[:space:]]*$/ { flush(); next }
            /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
            /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
            /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
            /^Components:/ { sub(/^Components:[[:space:]]*/, ""); components = $0 }
            /^Signed-By:/ { sub(/^Signed-By:[[:space:]]*/, ""); key = $0 }
            END { flush() }' "${files[@]}" >>"$list"
    fi
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$list"
    fi
    [ -s "$list" ] || { echo "No Debian archive found in the apt configuration" >&2; exit 1; }
}

fetch_sources() {
    local apt="$cache/apt" src="$cache/src"
    [ -f "$src/.fetched" ] && return 0
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$src"
    write_source_list "$apt/sources.list"
    local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=-"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
    apt-get "${options[@]}" update
    (cd "$src" && apt-get "${options[@]}" source --download-only \
        "qtbase-opensource-src=$qt_version" "re2=$re2_version" "libdeflate=$libdeflate_version")
    local dsc
    for dsc in "$src"/*.dsc; do
        (cd "$src" && dpkg-source -x "$dsc")
    done
    touch "$src/.fetched"
}

# The cross tools under the plain triple names, the compilers with the POSIX thread model and the
# prefix map (qmake has no other way to be given it), so that Qt's qmake and the other builds find
# them without touching the system's alternatives.
make_tool_links() {
    local bin="$cache/bin" tool
    mkdir -p "$bin"
    for tool in gcc g++ c++; do
        rm -f "$bin/$triple-$tool"
        printf '#!/bin/sh\nexec /usr/bin/%s %s "$@"\n' "$triple-$tool-posix" "$prefix_map" \
            >"$bin/$triple-$tool"
        chmod +x "$bin/$triple-$tool"
    done
    for tool in ar ranlib nm strip objcopy objdump windres ld as dlltool; do
        ln -sf "/usr/bin/$triple-$tool" "$bin/$triple-$tool"
    done
}

build_qt() {
    local qt_src=("$cache"/src/qtbase-opensource-src-*) build="$cache/build/qtbase"
    [ -f "$prefix/qt/.built" ] && return 0
    rm -rf "$build" "$prefix/qt" && mkdir -p "$build"
    # Only what the program and its tests use (FreeType for the tests' offscreen platform).
    # Debian's source lacks the tablet (wintab) and SQLite sources: those features stay off.
    (cd "$build" && "${qt_src[0]}/configure" -xplatform win32-g++ \
        -device-option "CROSS_COMPILE=$cache/bin/$triple-" \
        -prefix "$qt_neutral_prefix" -extprefix "$prefix/qt" \
        -opensource -confirm-license -release -static -static-runtime -strip \
        -nomake examples -nomake tests -no-opengl -no-dbus -no-icu -no-direct2d \
        -qt-zlib -qt-libpng -no-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype -no-fontconfig \
        -no-feature-tabletevent -no-feature-sql -no-feature-network -no-feature-xml \
        -no-feature-concurrent -no-feature-printer -no-feature-vulkan)
    make -C "$build" -j"$jobs"
    make -C "$build" install
    touch "$prefix/qt/.built"
}

build_re2() {
    local re2_src=("$cache"/src/re2-*) build="$cache/build/re2"
    [ -f "$prefix/lib/libre2.a" ] && return 0
    make -C "${re2_src[0]}" REBUILD_TABLES=1 re2/perl_groups.cc re2/unicode_groups.cc \
        re2/unicode_casefold.cc
    cmake -S "${re2_src[0]}" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DRE2_BUILD_TESTING=OFF -DCMAKE_C_FLAGS="$prefix_map" -DCMAKE_CXX_FLAGS="$prefix_map"
    cmake --build "$build" --parallel "$jobs"
    cmake --install "$build"
    # This RE2 installs no pkg-config file from its CMake build; the project looks it up by one.
    write_pc re2 "RE2 regular expressions" 2022.06.01 "-lre2"
}

build_libdeflate() {
    local deflate_src=("$cache"/src/libdeflate-*)
    [ -f "$prefix/lib/libdeflate.a" ] && return 0
    make -C "${deflate_src[0]}" -j"$jobs" CC="$cache/bin/$triple-gcc" AR="$cache/bin/$triple-ar" \
        CFLAGS="-O2 $prefix_map" libdeflatestatic.lib
    mkdir -p "$prefix/lib" "$prefix/include"
    # Its makefile names the static library the Windows way; the MinGW linker wants lib*.a.
    cp "${deflate_src[0]}/libdeflatestatic.lib" "$prefix/lib/libdeflate.a"
    cp "${deflate_src[0]}/libdeflate.h" "$prefix/include/"
    write_pc libdeflate "Fast DEFLATE compression" "${libdeflate_version%-*}" "-ldeflate"
}

write_pc() {
    mkdir -p "$prefix/lib/pkgconfig"
    cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $2
Version: $3
Libs: -L\${libdir} $4
Cflags: -I\${includedir}
PC
}

build_toolchain() {
    [ -f "$prefix/.complete" ] && return 0
    local started=$SECONDS
    fetch_sources
    make_tool_links
    export PATH="$cache/bin:$PATH"
    build_re2
    build_libdeflate
    build_qt
    echo "$((SECONDS - started)) seconds with $jobs jobs on $(nproc) cores" >"$prefix/build-time.txt"
    touch "$prefix/.complete"
    # Only the installed toolchain and the source packages it came from stay.
    rm -rf "$cache/build" "$cache/apt"
    find "$cache/src" -mindepth 1 -maxdepth 1 -type d -exec rm -rf {} +
    rm -f "$cache/src/.fetched"
    echo "Toolchain built in $(cat "$prefix/build-time.txt"); cache: $(du -sh "$cache" | cut -f1)"
}

build_program() {
    local build="${LUMORIA_WINDOWS_BUILD:-$root/build-windows}"
    # The tools that prepare the data run here, so they come from a native build.
    cmake -S "$root" -B "$build/host" -DCMAKE_BUILD_TYPE=Release \
        -DLUMORIA_BUILD_TESTS=OFF -DLUMORIA_BUILD_BENCHMARKS=OFF
    cmake --build "$build/host" --parallel "$jobs" --target biblepack laybookpicture
    # Every time that the program's resources, the installer and the zip record is the
    # changelog's, and the compiler records the source and build folders by neutral names: two
    # builds of one commit, wherever they lie, make the same files byte for byte.
    # shellcheck source=release-flags.sh
    . "$root/scripts/release-flags.sh"
    release_epoch "$build/host"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$root=. -ffile-prefix-map=$build=build" \
        -DLUMORIA_WINDOWS_PREFIX="$prefix" -DLUMORIA_HOST_TOOLS_DIR="$build/host/tools" \
        -DLUMORIA_BUILD_BENCHMARKS=OFF
    cmake --build "$build" --parallel "$jobs"
    local version
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=\([0-9.]*\).*/\1/p' "$build/CMakeCache.txt")
    echo
    echo "The Windows program, its installer and the portable zip:"
    local file
    for file in lumoria.exe "lumoria-$version-setup.exe" "lumoria-$version-portable.zip"; do
        [ -f "$build/$file" ] || { echo "missing: $build/$file" >&2; exit 1; }
        echo "  $build/$file ($(du -k "$build/$file" | cut -f1) KiB)"
    done
    echo "Tests under Wine: (cd build-windows && ctest -L windows --output-on-failure)"
}

# Everything runs from here, read in full before it starts: editing this file meanwhile is safe.
main() {
    case "$stage" in
        # Whether the toolchain is built, for scripts/test.sh: nothing is installed or built.
        cached) [ -f "$prefix/.complete" ] ;;
        fetch) install_packages; fetch_sources ;;
        toolchain) install_packages; build_toolchain ;;
        all) install_packages; build_toolchain; build_program ;;
        *) echo "usage: scripts/windows.sh [toolchain|cached]" >&2; exit 2 ;;
    esac
}

main "$@"; exit
