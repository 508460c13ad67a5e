#!/bin/bash
# rzrun's --queue: a text of "ADD CUBE 1 1 1" lines mixed with empty lines, tab lines, CR LF ends and a
# line over 127 characters, 603 commands in all, queues its first 512 commands (the empty and tab
# lines queue nothing, the long line is cut and still adds its cube): 512 world objects after one run,
# 1024 after two (the queue keeps its lines).
set -euo pipefail
rzrun="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
    printf 'ADD CUBE 1 1 1\n\n'
    printf '\t  ADD CUBE 1 1 1\r\n'
    printf 'ADD CUBE 1 1 1 %0200d\n' 0
    for i in $(seq 600); do printf 'ADD CUBE 1 1 1\n\t\n \n'; done
} > "$work/queue.txt"
"$rzrun" --queue "$work/queue.txt" > "$work/once.txt"
grep -q '^queue lines 512$' "$work/once.txt"
test "$(grep -c '^world ' "$work/once.txt")" -eq 512
"$rzrun" --queue "$work/queue.txt" --queue-twice > "$work/twice.txt"
test "$(grep -c '^world ' "$work/twice.txt")" -eq 1024
# Every cube is the plain 1 x 1 x 1 one.
! grep '^world ' "$work/twice.txt" | grep -vq ' volume 1$'
echo "rzrun queue: ok"
