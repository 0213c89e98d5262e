#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when any is missing, then
# configures and builds the project out of source in build/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
    cmake g++ make pkg-config
    qtbase5-dev qtbase5-dev-tools libqt5x11extras5-dev libdeflate-dev libre2-dev
    fonts-dejavu-core
    # tests: Windows version resources, regenerating the scripture document, and switching on
    # Qt's accessibility reports as a screen reader would
    binutils-mingw-w64-x86-64 bible-kjv python3 qtbase5-private-dev
    # packaging, and its tests: the Debian package, the freedesktop validators, the icons
    dpkg-dev file lintian desktop-file-utils appstream librsvg2-bin
    # the window's shape on X11, following the compositing manager, and the launch benchmark:
    # X client libraries and a private X server without a compositing manager
    libxcb1-dev libxcb-xfixes0-dev xvfb xauth
    # tests: the sanitizer build and the fuzz targets (clang's sanitizers and libFuzzer)
    clang libclang-rt-dev
    # tests: the Windows version reader, cross-compiled and run under Wine
    g++-mingw-w64-x86-64 wine wine64
    # tests: what the Orca screen reader speaks, on a private display with a window manager,
    # session bus and accessibility bus
    orca at-spi2-core python3-pyatspi openbox xdotool x11-utils dbus
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

build_type="${LUMORIA_BUILD_TYPE:-RelWithDebInfo}"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE="$build_type"
cmake --build "$root/build" --parallel "$(nproc)"
