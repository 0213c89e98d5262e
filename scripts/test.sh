#!/usr/bin/env bash
# Builds everything (installing what the build needs) and runs every test: first in build/, then
# again in build-sanitize/, built by clang with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer, where a short run of each fuzz target joins the tests. Tests
# labelled "plain" (packaging, regeneration, external tools) run in build/ only; tests labelled
# "windows" run only where a Windows toolchain is at hand. The sanitizer tree builds beside the
# plain tree's tests. Says how long each part took.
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

# run_tests DIR LABELS_TO_LEAVE_OUT
run_tests() {
    (cd "$1" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" -LE "$2")
}

# The compiler is chosen at the first configuration only; later runs keep the folder's own
# settings, a compiler launcher included.
build_sanitized() {
    CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-sanitize" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORIA_SANITIZE=ON -DLUMORIA_BUILD_FUZZERS=ON \
        -DLUMORIA_BUILD_BENCHMARKS=OFF
    cmake --build "$root/build-sanitize" --parallel "$jobs"
}

# No test runs the benchmarks, so they are not built here.
timed "setup and build" env LUMORIA_JOBS="$jobs" LUMORIA_BUILD_BENCHMARKS=OFF "$root/scripts/setup.sh"

# The sanitizer tree builds at a low priority while the plain tree's tests run: it takes the time
# they leave idle, waiting on their tools, and yields the processors whenever they want them. A
# job of its own (a process group, but not a session, whose scheduling group would make its
# priority count for nothing), so that it is stopped whole if the tests fail.
mkdir -p "$root/build-sanitize"
sanitizer_log="$root/build-sanitize/build.log"
set -m
nice -n 10 bash -c "$(declare -f build_sanitized); root='$root' jobs='$jobs' build_sanitized" \
    >"$sanitizer_log" 2>&1 &
sanitizer_build=$!
set +m
trap 'kill -- "-$sanitizer_build" 2>/dev/null || true' EXIT
sanitizer_start=$SECONDS
timed "tests" run_tests "$root/build" '^windows$'
wait_for_sanitizer_build() {
    if ! wait "$sanitizer_build"; then
        cat "$sanitizer_log"
        echo "the sanitizer build failed" >&2
        return 1
    fi
    cat "$sanitizer_log"
}
timed "sanitizer build, after the tests" wait_for_sanitizer_build
trap - EXIT
timings+=("$(printf '%-34s %5d s' "  (begun beside the tests)" $((SECONDS - sanitizer_start)))")
# AddressSanitizer's red zones make each stack frame several times larger, so the pattern reader's
# deepest allowed nesting needs more than the usual 8 MiB of stack there.
run_sanitized_tests() {
    (ulimit -s 65536 || true; run_tests "$root/build-sanitize" '^(plain|windows)$')
}
timed "sanitizer tests and fuzz runs" run_sanitized_tests

echo
printf '%s\n' "${timings[@]}"

# The Windows program, its installer and its tests under Wine, whenever the cached Windows
# toolchain exists (scripts/windows.sh builds it once). Without it this says so in one line; under
# CI=true, where a check that did not run is no pass, it builds the toolchain first (about 22
# minutes on two cores).
run_windows_tests() {
    if ! "$root/scripts/windows.sh" cached; then
        if [ "${CI:-}" != true ]; then
            echo "Windows tests did not run: no cached Windows toolchain (scripts/windows.sh builds it)"
            return
        fi
        echo "No cached Windows toolchain: building it from Debian's source packages first"
    fi
    local start=$SECONDS
    "$root/scripts/windows.sh"
    (cd "$root/build-windows" && ctest -L windows --output-on-failure --parallel "$jobs")
    printf '%-34s %5d s\n' "Windows build and tests under Wine" $((SECONDS - start))
}
run_windows_tests
