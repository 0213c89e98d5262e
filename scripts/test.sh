#!/usr/bin/env bash
# Builds everything (installing what the build needs) and runs every test: first in build/, then
# the whole suite again in build-sanitize/, built by clang with AddressSanitizer, LeakSanitizer
# and UndefinedBehaviorSanitizer, where a short run of each fuzz target joins the tests. Says
# how long each part took.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
timings=()

timed() {
    local name=$1
    shift
    local start=$SECONDS
    "$@"
    timings+=("$(printf '%-34s %5d s' "$name" $((SECONDS - start)))")
}

run_tests() {
    (cd "$1" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs")
}

# The compiler is chosen at the first configuration only; later runs keep the folder's own
# settings, a compiler launcher included.
build_sanitized() {
    CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-sanitize" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORIA_SANITIZE=ON -DLUMORIA_BUILD_FUZZERS=ON \
        -DLUMORIA_BUILD_BENCHMARKS=OFF
    cmake --build "$root/build-sanitize" --parallel "$jobs"
}

timed "setup and build" "$root/scripts/setup.sh"
timed "tests" run_tests "$root/build"
timed "sanitizer build" build_sanitized
# AddressSanitizer's red zones make each stack frame several times larger, so the pattern reader's
# deepest allowed nesting needs more than the usual 8 MiB of stack there.
run_sanitized_tests() {
    (ulimit -s 65536 || true; run_tests "$root/build-sanitize")
}
timed "sanitizer tests and fuzz runs" run_sanitized_tests

echo
printf '%s\n' "${timings[@]}"

# The Windows program, its installer and its tests under Wine, whenever the cached Windows
# toolchain exists (scripts/windows.sh builds it once). Without it this says so in one line, and
# under CI=true fails: a check that did not run is no pass.
run_windows_tests() {
    if ! "$root/scripts/windows.sh" cached; then
        echo "Windows tests did not run: no cached Windows toolchain (scripts/windows.sh builds it)"
        [ "${CI:-}" != true ]
        return
    fi
    local start=$SECONDS
    "$root/scripts/windows.sh"
    (cd "$root/build-windows" && ctest -L windows --output-on-failure --parallel "$jobs")
    printf '%-34s %5d s\n' "Windows build and tests under Wine" $((SECONDS - start))
}
run_windows_tests
