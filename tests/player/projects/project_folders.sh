#!/usr/bin/env bash
# The project's folders as a user lays them out: the player, copied alone into a folder of its own,
# plays folders/main.txt with line 1 of data/player.conf naming the pack bare, with "./", in a
# sub-folder and through "..". Each run must log the pack's real folder as the working folder, make
# and list files there, read its include and effect files and write shader_debug.log there, make a
# secondary scene and reload another pack there, the secondary scene kept (its OPEN, asked for by
# the reloaded program, logs); nothing may be written beside the player. Then lines that name no pack: each
# refused with a message naming it, status 1, no project file made.
#   project_folders.sh PLAYER MAKE_PACK
set -u
player=$1 make_pack=$2
here=$(cd "$(dirname "$0")/folders" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
cp "$player" "$work/bin/player"
failed=0
fail() { echo "FAIL ($1): $2"; failed=1; }
# play RUN_FOLDER LINE: the player started in RUN_FOLDER with LINE as line 1; its status in $status.
play() {
  mkdir -p "$1/data"
  printf '%s\n\nwindow\n' "$2" > "$1/data/player.conf"
  (cd "$1" && SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$work/user TMPDIR=$work/tmp timeout 60 "$work/bin/player" > out.txt 2>&1)
  status=$?
}

for layout in bare dot sub climb; do
  run=$work/$layout
  case $layout in
    bare) project=$run line=game.yub ;;
    dot) project=$run line=./game.yub ;;
    sub) project=$run/sub line=sub/game.yub ;;
    climb) run=$work/climb/run project=$work/climb/project line=../project/game.yub ;;
  esac
  mkdir -p "$run" "$project/lib"
  # make_pack checks the include named with a folder beside the script: it packs the project's copy.
  cp "$here/inc.txt" "$project/lib/inc.txt"
  cp "$here/main.txt" "$project/main.txt"
  "$make_pack" "$project/game.yub" "$project/main.txt" > /dev/null || exit 1
  "$make_pack" "$project/second.yub" "$here/second.txt" > /dev/null || exit 1
  cp "$here/good.fx" "$here/bad.fx" "$project/"
  : > "$project/notes.lst"
  play "$run" "$line"
  echo "--- $layout ($line): status $status"; cat "$run/out.txt"; cat "$run/red3a_log.txt" 2>/dev/null
  [[ $status == 0 ]] || fail "$layout" "status $status"
  for expect in "dir $project" "listed 1 notes.lst" "include 7" "effects 1 -1" "main made the secondary scene" "main CLOSE" \
                "second OPEN" "(4242)" "second CLOSE"; do
    grep -qxF -- "$expect" "$run/red3a_log.txt" 2>/dev/null || fail "$layout" "the log lacks \"$expect\""
  done
  [[ -d $project/saves ]] || fail "$layout" "mkdir made no $project/saves"
  [[ -s $project/shader_debug.log ]] || fail "$layout" "no shader_debug.log in $project"
done

# Lines that name no pack: the message names the line, status 1, no project file made.
long=$(printf 'd%.0s' $(seq 1 1010))/game.yub
for bad in missing empty long; do
  run=$work/refused_$bad
  mkdir -p "$run"
  case $bad in
    missing) line=nosuch/game.yub expect='nosuch/game.yub' ;;
    empty) line='' expect='is empty' ;;
    long) line=$long expect='longer than 1023 characters' ;;
  esac
  play "$run" "$line"
  echo "--- refused $bad: status $status"; cat "$run/out.txt"
  [[ $status == 1 ]] || fail "refused $bad" "status $status"
  grep -qF -- "$expect" "$run/out.txt" || fail "refused $bad" "no message with \"$expect\""
  made=$(cd "$run" && find . -mindepth 1 ! -path ./data ! -path ./data/player.conf ! -name out.txt ! -name red3a_log.txt)
  [[ -z $made ]] || fail "refused $bad" "files made: $made"
done

beside=$(ls -A "$work/bin")
[[ $beside == player ]] || fail "binary folder" "written beside the player: $beside"
exit $failed
