#!/bin/bash
# Three net_peer processes running the group protocol on 127.0.0.1, .2 and .3: ids, names and ready as
# they join, data relayed by the host, then a clean host leave: participant 1 becomes host (event 666),
# participant 2 hears the host left (event 555), gets id 1 from the new host and turns ready again.
# Every wait is bounded.
set -u
tool=$1
dir=$(mktemp -d)
pids=()
cleanup() {
    exec 4>&- 5>&- 6>&- 2>/dev/null
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    rm -rf "$dir"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $1"
    for n in host a b; do
        echo "--- $n output"; cat "$dir/$n.out"; echo "--- $n errors"; cat "$dir/$n.err"
    done
    exit 1
}
wait_for() { # file pattern
    for _ in $(seq 1 1000); do
        grep -q "$2" "$dir/$1.out" && return 0
        sleep 0.01
    done
    fail "$1: no line matching '$2'"
}
# The file holds lines matching the patterns, in the order given, each after the one before.
lines_in_order() { # file pattern...
    local file=$1
    shift
    awk -v n="$#" 'BEGIN { for (i = 1; i < ARGC; i++) p[i] = ARGV[i]; ARGC = 1; k = 1 }
        k <= n && $0 ~ p[k] { k++ } END { exit k <= n }' "$@" <"$dir/$file.out"
}
# Waits (bounded) until the lines are there in that order: the last of them may still be on its way.
in_order() { # file pattern...
    for _ in $(seq 1 1000); do
        lines_in_order "$@" && return 0
        sleep 0.01
    done
    local file=$1
    shift
    fail "$file: lines out of order: $*"
}
start() { # name fd args...
    local name=$1 fd=$2
    shift 2
    mkfifo "$dir/$name.in"
    "$tool" --group "$@" <"$dir/$name.in" >"$dir/$name.out" 2>"$dir/$name.err" &
    pids+=($!)
    eval "exec $fd>\"$dir/$name.in\""
}

start host 4 --host --bind 127.0.0.1 --port 0
wait_for host '^listening 127\.0\.0\.1 [0-9]'
port=$(awk '/^listening/ {print $3}' "$dir/host.out")
echo "name hostname" >&4
start a 5 --connect 127.0.0.1 --bind 127.0.0.2 --port "$port"
echo "name alpha" >&5
wait_for a '^ready$'
start b 6 --connect 127.0.0.1 --bind 127.0.0.3 --port "$port"
echo "name bravo_is_long" >&6
wait_for b '^ready$'
wait_for b '^name 1 alpha$'
wait_for a '^name 2 bravo_is$'
in_order a '^id 1$' '^name 0 hostname$' '^ready$'
in_order b '^id 2$' '^ready$'

echo "sendall 6869" >&6
wait_for a '^data 0 bravo_is 2 6869$'
wait_for host '^data 2 bravo_is 2 6869$'

echo "leave" >&4
wait_for a '^event 666$'
wait_for b '^event 555$'
wait_for b '^id 1$'
in_order b '^event 555$' '^id 1$' '^ready$'
in_order a '^event 666$' '^id 0$'
echo "sendto 0 7879" >&6
wait_for a '^data 1 bravo_is 2 7879$'

exec 4>&- 5>&- 6>&-
for p in "${pids[@]}"; do
    for _ in $(seq 1 1000); do
        kill -0 "$p" 2>/dev/null || break
        sleep 0.01
    done
    wait "$p" || fail "a peer ended with status $?"
done
pids=()
echo "net_peer: group join, relay and host leave as expected"
