# Sourced by the tests that start a private desktop: waiting on what its parts say.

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
