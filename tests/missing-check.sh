#!/bin/sh
# What a test does when a tool or service it needs is missing, through both helpers: the shell
# tests' missing.sh and the QtTest programs' missingtool.h (here the window shape test, which
# needs an X11 display, run offscreen). Under CI=true it fails naming what is missing;
# elsewhere it skips with the same name.
#   missing-check.sh TESTS_SOURCE_DIR WINDOW_SHAPE_TEST
set -u
tests=$1
shape_test=$2
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
failures=0

# expect NAME CI STATUS TEXT COMMAND...: COMMAND run with CI set to CI ends with STATUS and
# prints TEXT.
expect() {
    name=$1 ci=$2 status=$3 text=$4
    shift 4
    CI=$ci "$@" >"$scratch/out" 2>&1
    actual=$?
    if [ "$actual" -ne "$status" ] || ! grep -q "$text" "$scratch/out"; then
        echo "FAIL: $name (CI=$ci): status $actual, expected $status with \"$text\":"
        cat "$scratch/out"
        failures=$((failures + 1))
    fi
}

script_missing() { sh -c '. "$1/missing.sh"; need_tools sh no-such-tool-here; echo went on' sh "$tests"; }
script_present() { sh -c '. "$1/missing.sh"; need_tools sh; echo went on' sh "$tests"; }
shape_offscreen() { QT_QPA_PLATFORM=offscreen "$shape_test"; }

expect "shell test, tool missing" true 1 "FAIL: missing no-such-tool-here" script_missing
expect "shell test, tool missing" false 77 "SKIPPED: missing no-such-tool-here" script_missing
expect "shell test, tool missing" "" 77 "SKIPPED: missing no-such-tool-here" script_missing
expect "shell test, tools present" true 0 "went on" script_present
expect "QtTest, no X11 display" true 1 "FAIL!.*missing an X11 display" shape_offscreen
expect "QtTest, no X11 display" false 0 "SKIP.*missing an X11 display" shape_offscreen

[ "$failures" -eq 0 ] || exit 1
echo "missing-check: all checks passed"
