#!/usr/bin/env bash
# Installs what only the benchmarks use, when it is missing: LuaJIT, which loop_shape_bench times
# beside Lua 5.4 for information. Neither the player nor `make test` needs it.
set -euo pipefail
missing=()
for pkg in luajit; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
