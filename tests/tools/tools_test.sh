#!/usr/bin/env bash
# Every tool's command line: --help (usage on standard output, status 0), options after the file
# names, a missing file (refused: status 1, the message on standard error naming the file) and an
# unknown option (usage error: status 2, the message and usage on standard error).
#   tools_test.sh version=VERSION NAME=PROGRAM...   (packinfo, scriptrun, make_pack, fxtranslate and noise_table_gen
#   are needed; device_demo, d3d11_demo, gui_demo, rzrun, imgcat, make_environment, make_gui_pictures,
#   net_peer, modinfo, audio_demo and render_demo are checked when given)
set -u
declare -A tool=()
for pair in "$@"; do tool[${pair%%=*}]=${pair#*=}; done
version=${tool[version]}
unset 'tool[version]'
packinfo=${tool[packinfo]} scriptrun=${tool[scriptrun]} make_pack=${tool[make_pack]}
fxtranslate=${tool[fxtranslate]} noise_table_gen=${tool[noise_table_gen]} device_demo=${tool[device_demo]:-}
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# check NAME STATUS OUT ERR COMMAND...: OUT and ERR are "empty", "any" or a text the stream must hold.
check() {
  local name=$1 status=$2 out=$3 err=$4
  shift 4
  "$@" > "$dir/out" 2> "$dir/err" < /dev/null
  local got=$?
  [[ $got == "$status" ]] || { fail "$name: status $got, expected $status"; cat "$dir/err"; return; }
  local stream file expect
  for stream in out err; do
    file=$dir/$stream
    [[ $stream == out ]] && expect=$out || expect=$err
    case $expect in
      any) ;;
      empty) [[ -s $file ]] && { fail "$name: standard $stream not empty:"; cat "$file"; } ;;
      *) grep -qF -- "$expect" "$file" || { fail "$name: standard $stream lacks \"$expect\":"; cat "$file"; } ;;
    esac
  done
}

# The same four cases for every tool.
for program in "${tool[@]}"; do
  name=$(basename "$program")
  check "$name --help" 0 "usage: $name" empty "$program" --help
  check "$name --version" 0 "$name $version" empty "$program" --version
  check "$name bad option" 2 empty "unknown option '--no-such-option'" "$program" --no-such-option
  check "$name bad option's usage" 2 empty "usage: $name" "$program" --no-such-option
done
for program in "$packinfo" "$scriptrun" "$fxtranslate" ${tool[rzrun]:-} ${tool[modinfo]:-}; do
  check "$(basename "$program") missing file" 1 empty "\"$dir/missing\": no such file" "$program" "$dir/missing"
done
check "make_pack missing script" 1 empty "\"$dir/missing\": no such file" "$make_pack" "$dir/p.yub" "$dir/missing"
for generator in "$noise_table_gen" ${tool[make_environment]:-} ${tool[make_gui_pictures]:-}; do
  check "$(basename "$generator") unwritable" 1 empty "\"$dir/missing/t.cpp\" cannot be written" "$generator" "$dir/missing/t.cpp"
done
check "make_pack wrong count" 2 empty "too few file names" "$make_pack" "$dir/p.yub"
check "scriptrun bad number" 2 empty "--frames takes a whole number" "$scriptrun" "$dir/x" --frames many

# Options after the file names.
printf 'void OPEN()\n{\n    printInt(7);\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n' > "$dir/main.txt"
check "scriptrun options after" 0 7 empty "$scriptrun" "$dir/main.txt" --frames 2 --tier bytecode
check "scriptrun options around" 0 7 empty "$scriptrun" --tier tree "$dir/main.txt" --frames=0
check "make_pack" 0 empty empty "$make_pack" "$dir/p.yub" "$dir/main.txt"
check "packinfo option after" 0 empty empty "$packinfo" "$dir/p.yub" --check
check "packinfo value after" 0 "printInt(7)" empty "$packinfo" "$dir/p.yub" --script 0
check "packinfo -- ends options" 0 "script 0" empty "$packinfo" -- "$dir/p.yub"
printf 'a = b; // comment\nGetPosition(p);\n' > "$dir/effect.fx"
check "fxtranslate options after" 0 "p.xyz = iPos.xyz;" empty "$fxtranslate" "$dir/effect.fx" --prepare --kind 0
check "noise_table_gen" 0 empty empty "$noise_table_gen" "$dir/t.cpp"
if [[ -n ${tool[imgcat]:-} ]]; then
  check "imgcat missing file" 1 empty "$dir/missing.png: cannot read" "${tool[imgcat]}" "$dir/missing.png" "$dir/o.pam"
  check "imgcat bad number" 2 empty "--png takes a whole number" "${tool[imgcat]}" --png many "$dir/a.pam" "$dir/o.png"
fi
if [[ -n ${tool[rzrun]:-} ]]; then
  check "rzrun options after" 0 any empty "${tool[rzrun]}" - --obj "$dir/scene.obj"
  check "rzrun unknown operation" 2 empty 'unknown operation "nosuch 1"' "${tool[rzrun]}" - --op "nosuch 1"
fi
if [[ -n ${tool[modinfo]:-} ]]; then
  check "modinfo not a module" 1 refused "\"$dir/main.txt\": not a module" "${tool[modinfo]}" "$dir/main.txt"
  check "modinfo channels without ticks" 2 empty "--channels needs --ticks" "${tool[modinfo]}" "$dir/main.txt" --channels "$dir/c.raw"
fi
if [[ -n ${tool[audio_demo]:-} ]]; then
  check "audio_demo request needs two values" 2 empty "--request needs two values" "${tool[audio_demo]}" --request 1
  check "audio_demo bad volume" 2 empty "--volume takes a number from 0 to 1" "${tool[audio_demo]}" --sound "$dir/a.wav" --volume 2
  check "audio_demo missing sound" 1 empty "\"$dir/missing.wav\" could not be loaded as a sound" "${tool[audio_demo]}" --sound "$dir/missing.wav" --seconds 1 --capture "$dir/o.wav"
fi
if [[ -n $device_demo ]]; then
  check "device_demo takes no files" 2 empty "too many file names" "$device_demo" "$dir/main.txt"
  check "device_demo bad picture" 2 empty 'no picture "sky"' "$device_demo" --picture sky
  # An effect that does not compile: its error line, and status 1.
  printf '[VERTEXFORMAT]\n\tXYZ\n[TECHNIQUE]\n\t[PASS0]\n\t\t[POSITION]\n\t\t\toPos = nosuch *4 WORLD;\n[END]\n' > "$dir/bad.fx"
  check "device_demo failing effect" 1 "effect: " any env SDL_VIDEODRIVER=dummy "$device_demo" --effect "$dir/bad.fx"
fi
if [[ -n ${tool[gui_demo]:-} ]]; then
  check "gui_demo bad picture" 2 empty 'no picture "sky"' "${tool[gui_demo]}" --picture sky
  check "gui_demo bad progress" 2 empty "--progress takes a number from 0 to 1" "${tool[gui_demo]}" --progress 2
fi

# The demos that run the engine keep its log out of the folder they are started in, or in --log FILE.
mkdir -p "$dir/work"
for demo in "$device_demo" ${tool[gui_demo]:-}; do
  [[ -n $demo ]] || continue
  name=$(basename "$demo")
  (cd "$dir/work" && SDL_VIDEODRIVER=dummy TMPDIR="$dir/work" "$demo" --frames 1 > /dev/null 2>&1) ||
    fail "$name: one frame failed"
  [[ -z $(ls -A "$dir/work") ]] || { fail "$name left files where it was started:"; ls -A "$dir/work"; }
  # A frame that goes well logs nothing (device start names only an effect that fails), so --log is
  # held to keeping the start folder clean and, should a line be written, to FILE alone.
  (cd "$dir/work" && SDL_VIDEODRIVER=dummy "$demo" --frames 1 --log "$dir/$name.log" > /dev/null 2>&1) ||
    fail "$name: one frame with --log failed"
  [[ -z $(ls -A "$dir/work") ]] || { fail "$name with --log left files where it was started:"; ls -A "$dir/work"; }
  rm -rf "$dir/work"/*
done

# A damaged input's refusal names the file and what is wrong.
head -c 40 "$dir/p.yub" > "$dir/cut.yub"
check "packinfo damaged pack" 1 empty "$dir/cut.yub" "$packinfo" "$dir/cut.yub"
check "packinfo damaged pack's reason" 1 empty "is truncated" "$packinfo" "$dir/cut.yub" --check
check "packinfo damaged model" 1 empty "$dir/cut.yub" "$packinfo" --model "$dir/cut.yub"
check "make_pack folder" 1 empty "\"$dir\" is not a regular file" "$make_pack" "$dir/q.yub" "$dir"
# make_pack writes no pack the player would refuse or read wrongly.
: > "$dir/empty.txt"
check "make_pack empty script" 1 empty "is empty; a pack needs a script text" "$make_pack" "$dir/e.yub" "$dir/empty.txt"
mkdir -p "$dir/a" "$dir/b" && echo one > "$dir/a/inc.txt" && echo two > "$dir/b/inc.txt"
check "make_pack same base names" 1 empty "would both be stored as \"inc.txt\"" \
  "$make_pack" "$dir/i.yub" "$dir/main.txt" "$dir/a/inc.txt" "$dir/b/inc.txt"
head -c 16777216 /dev/zero | tr '\0' ' ' > "$dir/long.txt"
check "make_pack script past the limit" 1 empty "is larger than the 16777215 bytes" "$make_pack" "$dir/l.yub" "$dir/long.txt"
# An embedded file of 64 MB: its entry (name, size and bytes) would pass the reader's block limit.
head -c 67108864 /dev/zero > "$dir/big.bin"
check "make_pack embedded file past the limit" 1 empty "is larger than the 67108852 bytes" \
  "$make_pack" "$dir/b.yub" "$dir/main.txt" "$dir/big.bin"
[[ -e $dir/e.yub || -e $dir/i.yub || -e $dir/l.yub || -e $dir/b.yub ]] && fail "make_pack left a refused pack"
rm -f "$dir/long.txt" "$dir/big.bin"
printf 'void OPEN(\n' > "$dir/bad.txt"
check "scriptrun compile error" 1 empty "$dir/bad.txt:" "$scriptrun" "$dir/bad.txt"
# An error after an include is shown on the script's own line, one inside it on the included file's.
printf 'int x;\nint y;\n' > "$dir/two.txt"
printf '#include "two.txt"\nvoid OPEN()\n{\n    x = nothing;\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n' > "$dir/inc_error.txt"
check "scriptrun error after an include" 1 empty "$dir/inc_error.txt:4: In function OPEN, \"nothing\"" "$scriptrun" "$dir/inc_error.txt"
# The log's lines on standard output as they are written, beside the print rows; --quiet keeps them
# in the file only.
printf 'void OPEN()\n{\n    logs("logged");\n    printInt(5);\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n' > "$dir/log.txt"
(cd "$dir" && "$scriptrun" log.txt > out.txt 2>&1)
[[ "$(cat "$dir/out.txt")" == $'logged\n5' ]] || { fail "scriptrun: the log line is not on standard output:"; cat "$dir/out.txt"; }
(cd "$dir" && "$scriptrun" --quiet log.txt > out.txt 2>&1)
[[ "$(cat "$dir/out.txt")" == "5" && "$(cat "$dir/red3a_log.txt")" == "logged" ]] ||
  { fail "scriptrun --quiet: the log line goes to the file only"; cat "$dir/out.txt"; }

[[ $failures == 0 ]] && echo "tools: all checks passed"
exit "$failures"
