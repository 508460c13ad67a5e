#!/bin/bash
# net_peer as a host on 127.0.0.3 against a raw client made of bash's own /dev/tcp: it prints the
# frames the client sent, sends the frames it reads, answers with keep-alive words and drops the link
# on an oversized frame. Every wait is bounded.
set -u
tool=$1
dir=$(mktemp -d)
pid=
cleanup() {
    exec 3>&- 5>&- 2>/dev/null
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $1"
    echo "--- output"; cat "$dir/out"; echo "--- errors"; cat "$dir/err"
    exit 1
}
wait_for() {
    for _ in $(seq 1 1000); do
        grep -q "$1" "$dir/out" && return 0
        sleep 0.01
    done
    fail "no line matching '$1'"
}
# Two bytes from the raw client's socket as hex, one read each (nothing read ahead).
read2() {
    timeout 10 dd bs=1 count=2 status=none <&3 | od -An -tx1 | tr -d ' \n'
}

mkfifo "$dir/in"
"$tool" --host --bind 127.0.0.3 --port 0 <"$dir/in" >"$dir/out" 2>"$dir/err" &
pid=$!
exec 5>"$dir/in" # keeps the tool's input open until the end
wait_for '^listening 127\.0\.0\.3 [0-9]'
port=$(awk '/^listening/ {print $3}' "$dir/out")
exec 3<>"/dev/tcp/127.0.0.3/$port" || fail "raw client could not connect"

# A frame: length 3, type 2, name "raw", payload "abc"; then a keep-alive word and a length-0 frame.
printf '\x03\x00\x02\x00raw\x00\x00\x00\x00\x00abc' >&3
printf '\x66\xfd' >&3
printf '\x00\x00\x0e\x00\x00\x00\x00\x00\x00\x00\x00\x00' >&3
wait_for '^message 0 2 3 raw 616263$'
wait_for '^message 0 14 0 - -$'
[ "$(grep -c '^message' "$dir/out")" -eq 2 ] || fail "a keep-alive word became a message"

# The host's keep-alive words, then the frame queued on its input.
[ "$(read2)" = "66fd" ] || fail "no keep-alive word from the host"
echo "send 0 19 tool 0102" >&5
head=$(read2)
while [ "$head" = "66fd" ]; do head=$(read2); done
[ "$head" = "0200" ] || fail "frame length $head"
rest=$(timeout 10 dd bs=1 count=12 status=none <&3 | od -An -tx1 | tr -d ' \n')
[ "$rest" = "1300746f6f6c000000000102" ] || fail "frame bytes $rest"

# A length above 8192 (9000) drops the link: the host hears a participant left.
printf '\x28\x23\x02\x00' >&3
wait_for '^drop 0$'
wait_for '^message 0 4 0 - -$'

exec 3>&-
exec 5>&-
for _ in $(seq 1 1000); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
done
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "status $status"
echo "net_peer: frames, keep-alive and drop as expected"
