#!/usr/bin/env bash
# The player's command line as a new user meets it, on the real program, headless.
#   player_cli.sh PLAYER MAKE_PACK VERSION
# --help and --version (standard output, status 0), a wrong option named (status 2), several frame
# captures, a frame the run never reaches or a file that cannot be written (an error), --quit-after
# (CLOSE() runs) and a project folder given instead of the working folder.
set -u
player=$1 make_pack=$2 version=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME STATUS COMMAND...: the status must be STATUS ("nonzero" for any failure); the streams are
# left in $dir/out and $dir/err.
run() {
  local name=$1 status=$2
  shift 2
  timeout 60 "$@" > "$dir/out" 2> "$dir/err" < /dev/null
  local got=$?
  if [[ $status == nonzero ]]; then
    [[ $got != 0 && $got != 124 ]] || { fail "$name: status $got, expected a failure"; cat "$dir/err"; }
  else
    [[ $got == "$status" ]] || { fail "$name: status $got, expected $status"; cat "$dir/err"; }
  fi
}
has() { grep -qF -- "$2" "$dir/$1" || { fail "standard $1 lacks \"$2\":"; cat "$dir/$1"; }; }
empty() { [[ ! -s $dir/$1 ]] || { fail "standard $1 is not empty:"; cat "$dir/$1"; }; }

run "--help" 0 "$player" --help
has out "usage: player-d3d11-x64"
has out "SDL_VIDEODRIVER"
has out "--quit-after N"
empty err
run "-h" 0 "$player" -h
has out "usage: player-d3d11-x64"
run "--version" 0 "$player" --version
has out "player-d3d11-x64 $version"
empty err
run "--bogus" 2 "$player" --bogus
has err "unknown option '--bogus'"
empty out
run "frame zero" 2 "$player" --capture-frame 0 f.ppm
has err "--capture-frame needs a frame number of 1 or more"
run "capture without a file" 2 "$player" --capture-frame 3
has err "--capture-frame needs two values"
run "two folders" 2 "$player" a b
has err "too many file names"

# A project of 10 LOOPs: 13 presented frames with start-up's, OPEN's and CLOSE's.
project=$dir/project
mkdir -p "$project/data" "$project/game"
printf 'game/main.yub\n\nwindow\n' > "$project/data/player.conf"
"$make_pack" "$project/game/main.yub" "$(dirname "$0")/count_frames.txt" || exit 1
here=$dir/elsewhere
mkdir -p "$here"
cd "$here"

# The folder argument: the project runs as if started there; capture paths stay where they were typed.
run "folder and two captures" 0 "$player" --capture-frame 3 a.ppm "$project" --capture-frame=5 b.ppm
[[ -f a.ppm && -f b.ppm ]] || fail "both captures must be written in the folder they were typed in"
[[ $(head -c 2 a.ppm) == P6 ]] || fail "a.ppm is not a PPM"
grep -qx CLOSE "$project/red3a_log.txt" || fail "the project's log is not in its folder"
[[ -e red3a_log.txt ]] && fail "the log was written in the working folder"
rm -f a.ppm b.ppm

run "frame never reached" nonzero "$player" --capture-frame 500 f.ppm "$project"
has err "Frame 500 was not captured to $here/f.ppm: the run ended after 13 presented frames"
[[ -e f.ppm ]] && fail "a frame that was never reached left a file"

run "unwritable capture" nonzero "$player" --capture-frame 3 "$dir/no/such/folder/f.ppm" "$project"
has err "The frame could not be captured to $dir/no/such/folder/f.ppm"

run "no project here" nonzero "$player"
has err "data/player.conf"

run "missing folder" 1 "$player" "$dir/missing"
has err "cannot play in \"$dir/missing\""

# --quit-after 5: presents 1 and 2 are start-up's and OPEN's, 3 to 5 three LOOPs; then CLOSE() runs.
run "quit after" 0 "$player" --quit-after 5 "$project"
grep -qx OPEN "$project/red3a_log.txt" && grep -qx CLOSE "$project/red3a_log.txt" || fail "--quit-after: no OPEN and CLOSE"
grep -qx '(10)' "$project/red3a_log.txt" && fail "--quit-after: the tenth LOOP ran"
run "quit after 0" 2 "$player" --quit-after 0 "$project"

[[ $failures == 0 ]] && echo "player command line: all checks passed"
exit "$failures"
