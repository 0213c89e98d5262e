# Sourced by the shell tests: what a test does when a tool or service it needs is not there.
# A run that checked nothing must not look like a pass, so under CI (CI=true) it fails, naming
# what is missing; elsewhere it is skipped (exit 77, registered with CTest as the skip code).

# missing WHAT...: stops the test for the missing WHAT.
missing() {
    if [ "${CI:-}" = true ]; then
        echo "FAIL: missing $* (CI=true: a test that cannot run fails)"
        exit 1
    fi
    echo "SKIPPED: missing $*"
    exit 77
}

# need_tools TOOL...: stops the test for the first TOOL that is not on the PATH.
need_tools() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing "$tool (scripts/setup.sh installs it)"
    done
}
