#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays an installed example with the installed
# player, headless.
#   install_smoke.sh CMAKE BUILD_FOLDER VERSION
set -u
cmake=$1 build=$2 version=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" > "$prefix/install.txt" 2>&1 || { cat "$prefix/install.txt"; exit 1; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for file in bin/player-d3d11-x64 bin/make_pack bin/packinfo bin/scriptrun share/doc/yub_player/README.md \
            share/yub_player/examples/hello/hello.yub share/yub_player/examples/hello/hello.txt \
            share/yub_player/examples/hello/data/player.conf; do
  [[ -e $prefix/$file ]] || fail "$file is not installed"
done
# Every player program the build made, whatever its back end.
for program in "$build"/src/apps/player-*; do
  [[ -x $program && -f $program ]] || continue
  [[ -e $prefix/bin/$(basename "$program") ]] || fail "$(basename "$program") is built but not installed"
done
[[ -e $prefix/bin/noise_table_gen ]] && fail "a build-time generator is installed"
[[ "$("$prefix/bin/player-d3d11-x64" --version)" == "player-d3d11-x64 $version" ]] || fail "the installed player's --version"
[[ "$("$prefix/bin/make_pack" --version)" == "make_pack $version" ]] || fail "the installed make_pack's --version"

# The installed example, played where it was installed (the prefix is this test's own).
example=$prefix/share/yub_player/examples/hello
export SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$prefix TMPDIR=$prefix
cd "$prefix"
timeout 60 "$prefix/bin/player-d3d11-x64" --quit-after 20 "$example" > out.txt 2>&1
status=$?
[[ $status == 0 ]] || { fail "the installed player ended with status $status"; cat out.txt; }
grep -qF "hello: first frame" "$example/red3a_log.txt" && grep -qF "hello: goodbye" "$example/red3a_log.txt" ||
  { fail "the example's log lacks its first frame and its CLOSE():"; cat "$example/red3a_log.txt" out.txt; }
[[ $failures == 0 ]] && echo "install: all checks passed"
exit "$failures"
