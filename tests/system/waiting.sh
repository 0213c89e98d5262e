# Sourced by the tests that start a private desktop: waiting on what its parts say, and
# stopping them.

# until_true SECONDS COMMAND...: retries COMMAND every 0.1 s for up to SECONDS.
until_true() {
    local end=$((SECONDS + $1))
    shift
    until "$@" 2>/dev/null; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.1
    done
}
# has TEXT FILE: FILE exists and holds TEXT.
has() { grep -qs -- "$1" "$2"; }
# stop PID: asks PID to end, waits up to 2 s for it, then kills it.
stop() {
    local pid=$1
    kill "$pid" 2>/dev/null || return 0
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}
