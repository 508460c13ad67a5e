#!/usr/bin/env bash
# Installs what the 32-bit x86 build needs, once: the i386 architecture, g++-multilib and the :i386
# packages of debian-packages-i386.txt; then unpacks into ROOT (a folder of the x86 build) the i386
# forms of the packages that cannot be installed beside their amd64 forms. Usage: install-x86-deps.sh ROOT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=${1:?usage: install-x86-deps.sh ROOT}
mkdir -p "$root"
root=$(cd "$root" && pwd)

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

updated=0
update() {
  if ((updated == 0)); then
    $sudo apt-get update -qq
    updated=1
  fi
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture"
  $sudo dpkg --add-architecture i386
  update
fi

wanted=(g++-multilib)
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  wanted+=("$pkg:i386")
done < "$here/debian-packages-i386.txt"
# One query for all of them: those installed, as dpkg names them.
present=$(dpkg-query -W -f='${binary:Package} ${Status}\n' "${wanted[@]}" 2>/dev/null |
          awk '/ install ok installed$/ {print $1}' || true)  # dpkg-query fails when one is missing
missing=()
for pkg in "${wanted[@]}"; do
  # dpkg names an amd64 package without its architecture.
  grep -qxF -e "$pkg" -e "$pkg:amd64" -e "${pkg%:amd64}" <<< "$present" || missing+=("$pkg")
done
if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  update
  # The :i386 forms need their amd64 twins at the same version: those are upgraded with them.
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Without Multi-Arch these would replace their amd64 forms (and glslang-dev, glslang-tools with them):
# their i386 .debs are taken from apt and unpacked. glslang's CMake files check that glslangValidator
# exists beside them, so glslang-tools comes too.
unpacked=(spirv-tools libspirv-cross-c-shared-dev glslang-dev glslang-tools)
# pkg=version lines of their candidates, in one look-up.
candidates() {
  apt-cache policy "${unpacked[@]/%/:i386}" |
    awk '/^[^ ].*:$/ {name = $1; sub(/:i386:$/, "", name); sub(/:$/, "", name)}
         /^  Candidate:/ {print name "=" $2}'
}
want=$(candidates)
if [[ $(grep -c "=[^(]" <<< "$want") -ne ${#unpacked[@]} ]]; then
  update
  want=$(candidates)
fi
stamp="$root/.unpacked"
if [[ -f "$stamp" && "$(cat "$stamp")" == "$want" ]]; then
  exit 0
fi

echo "Unpacking into $root: ${unpacked[*]} (i386)"
debs=$(mktemp -d)
trap 'rm -rf "$debs"' EXIT
(
  cd "$debs"
  chmod 777 "$debs"  # apt's download user writes here
  specs=()
  while read -r line; do
    [[ -n "$line" ]] && specs+=("${line%%=*}:i386=${line#*=}")
  done <<< "$want"
  apt-get download -qq "${specs[@]}" || { update; apt-get download -qq "${specs[@]}"; }
)
rm -rf "$root/usr"
for deb in "$debs"/*.deb; do
  dpkg-deb -x "$deb" "$root"
done

lib="$root/usr/lib/i386-linux-gnu"
# pkg-config files name the installed prefix.
for pc in "$lib"/pkgconfig/*.pc; do
  sed -i -e "s|^prefix=/usr\$|prefix=$root/usr|" -e 's|^exec_prefix=/usr$|exec_prefix=${prefix}|' "$pc"
done
# The development link points beside itself, but the library is the one libspirv-cross-c-shared0:i386
# installed.
for link in "$lib"/libspirv-cross-c-shared.so; do
  target=$(readlink "$link")
  ln -sfn "/usr/lib/i386-linux-gnu/${target##*/}" "$link"
done
printf '%s' "$want" > "$stamp"
