#!/usr/bin/env bash
# Every program the build made, asked for --help in an empty folder with its home, data, cache and
# temporary folders inside it: status 0, its usage on standard output (GoogleTest's and Google
# Benchmark's own help for the programs built on them), and nothing written anywhere in the folder.
#   help_writes_nothing.sh LIST   (LIST: one program path a line; the ones not built are passed over)
set -u
list=$1
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
failures=0 checked=0 missing=0
while IFS= read -r program; do
  [[ -n $program ]] || continue
  if [[ ! -x $program ]]; then missing=$((missing + 1)); continue; fi
  name=$(basename "$program")
  work=$dir/work
  rm -rf "$work" "$dir/out" "$dir/err"
  mkdir -p "$work"
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work" TMPDIR="$work" XDG_DATA_HOME="$work/data" \
     XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" SDL_VIDEODRIVER=dummy \
     SDL_AUDIODRIVER=dummy timeout 60 "$program" --help > "$dir/out" 2> "$dir/err" < /dev/null)
  status=$?
  checked=$((checked + 1))
  problem=""
  first=$(head -1 "$dir/out")
  if [[ $status != 0 ]]; then
    problem="status $status"
  elif [[ $first != "usage: $name"* ]] && ! grep -q "Google Test" "$dir/out" && [[ $first != "benchmark ["* ]]; then
    problem="no usage on standard output (\"$first\")"
  elif [[ -n $(ls -A "$work") ]]; then
    problem="wrote $(cd "$work" && find . -mindepth 1 | head -5 | tr '\n' ' ')"
  fi
  if [[ -n $problem ]]; then
    echo "FAIL: $name --help: $problem"
    head -5 "$dir/err"
    failures=$((failures + 1))
  fi
done < "$list"
echo "$checked programs asked for --help, $missing not built, $failures failed"
[[ $checked -gt 0 && $failures == 0 ]]
