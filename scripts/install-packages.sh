#!/usr/bin/env bash
# Installs the Debian 12 packages of each purpose named (reader, tests, packaging: the lists in
# scripts/packages/) that are missing, with apt-get, through sudo when not run as root.
set -euo pipefail
lists="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/packages"

missing=()
for purpose in "$@"; do
    while read -r package; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$lists/$purpose.list")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends \
        "${missing[@]}"
fi
