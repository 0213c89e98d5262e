#!/bin/sh
# Runs fuzz targets built with LUMORIA_BUILD_FUZZERS (see scripts/test.sh for such a build).
#
#   fuzz/run.sh [--build DIR] [--seconds N | --runs N] [TARGET...] [-- LIBFUZZER-OPTIONS...]
#
# TARGET is datafile, xml, fileversion, search or referenceparser; all five by default, one
# after the other.
# Each starts from its committed seeds in fuzz/corpus/TARGET and from what earlier runs found,
# kept in DIR/fuzz-work/TARGET/corpus; inputs that fail are kept in DIR/fuzz-work/TARGET/findings.
# Exits non-zero when any target found something.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-sanitize"
limit="-max_total_time=60"
targets=""
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --seconds) limit="-max_total_time=$2"; shift 2 ;;
    --runs) limit="-runs=$2"; shift 2 ;;
    --) shift; break ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) targets="$targets $1"; shift ;;
    esac
done
[ -n "$targets" ] || targets="datafile xml fileversion search referenceparser"

# Leaks that are Qt's own, not ours; the file says why for each.
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS

status=0
for target in $targets; do
    program="$build/fuzz/fuzz_$target"
    if [ ! -x "$program" ]; then
        echo "$program is not built" >&2
        exit 2
    fi
    seeds="$root/fuzz/corpus/$target"
    # The version reader's seeds are the test fixtures themselves.
    [ "$target" = fileversion ] && seeds="$root/tests/fixtures"
    work="$build/fuzz-work/$target"
    mkdir -p "$work/corpus" "$work/findings"
    # The first directory receives what the run finds new; the seeds are only read.
    # A second per input is the search's own limit; the rest is QRegExp checking it.
    before=$(ls "$work/findings" | wc -l)
    if ! "$program" "$limit" -timeout=20 -print_final_stats=1 \
        -artifact_prefix="$work/findings/" "$@" "$work/corpus" "$seeds"; then
        # A run stopped from outside writes no input; only a kept input is a finding.
        if [ "$(ls "$work/findings" | wc -l)" -gt "$before" ]; then
            echo "fuzz_$target found something: see $work/findings" >&2
        else
            echo "fuzz_$target stopped without keeping an input" >&2
        fi
        status=1
    fi
done
exit $status
