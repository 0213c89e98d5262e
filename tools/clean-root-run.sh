#!/usr/bin/env bash
# What scripts/run.sh costs a newcomer: makes a minimal Debian 12 root in ROOT (outside the
# repository), installs git there, clones BRANCH of this repository into it and runs
# scripts/run.sh on two cores, the program on the offscreen platform (a chroot has no display).
# Prints the packages installed, apt's download size, and the time from the clone to the running
# program, which must then stay up for 10 s. Run as root; needs debootstrap and the network.
# Usage: tools/clean-root-run.sh ROOT [BRANCH]
set -euo pipefail
target=$1
repository="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
branch=${2:-$(git -C "$repository" rev-parse --abbrev-ref HEAD)}

# The machine's own Debian mirror.
mirror=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
mirror=${mirror:-http://deb.debian.org/debian}

mkdir -p "$target"
debootstrap --variant=minbase bookworm "$target" "$mirror" >"$target.debootstrap.log"
cp /etc/resolv.conf "$target/etc/resolv.conf"
mount -t proc proc "$target/proc"
trap 'umount "$target/proc"' EXIT
git clone -q --bare -b "$branch" "$repository" "$target/srv/lumoria.git"

in_root() { chroot "$target" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
in_root apt-get update -q >/dev/null
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends git \
    >/dev/null
before=$(in_root dpkg-query -W -f='${Status}\n' | grep -c "install ok installed")

start=$(date +%s.%N)
in_root git clone -q /srv/lumoria.git /root/lumoria
chroot "$target" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root QT_QPA_PLATFORM=offscreen \
    taskset -c 0,1 /root/lumoria/scripts/run.sh >"$target.run.log" 2>&1 &
pid=$!
# run.sh ends by becoming the program, in the same process.
while kill -0 "$pid" 2>/dev/null && [ "$(readlink "/proc/$pid/exe")" != "$target/root/lumoria/build/lumoria" ]; do
    sleep 0.2
done
up=$(date +%s.%N)
sleep 10
if ! kill -0 "$pid" 2>/dev/null; then
    echo "the program did not start or stay up; see $target.run.log" >&2
    exit 1
fi
kill "$pid"
wait "$pid" || true

after=$(in_root dpkg-query -W -f='${Status}\n' | grep -c "install ok installed")
echo "packages installed by run.sh: $((after - before))"
grep -m 1 "Need to get" "$target.run.log" || true
grep -m 1 "additional disk space" "$target.run.log" || true
awk -v s="$start" -v u="$up" 'BEGIN { printf "clone to running program: %.0f s\n", u - s }'
