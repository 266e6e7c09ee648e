# What the JACK host tests share, sourced: ok and fail count and print a line each, check runs a
# command and shows its output when it fails, finish prints the closing count and exits; wait_for
# polls, has_port asks the JACK server for a port.
passed=0 failed=0
ok() { passed=$((passed + 1)); echo "ok   $*"; }
fail() { failed=$((failed + 1)); echo "FAIL $*"; }
check() { # description command...: the command's output is shown when it fails
    local what="$1" out
    shift
    if out="$("$@" 2>&1)"; then ok "$what"; else fail "$what"; sed 's/^/     /' <<<"$out" | tail -20; fi
}
finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}
wait_for() { # seconds command...: polls until the command succeeds
    local end=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -ge $end ] && return 1
        sleep 0.1
    done
}
has_port() { jack_lsp 2>/dev/null | grep -qx "$1"; }
