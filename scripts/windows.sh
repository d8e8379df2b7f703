#!/usr/bin/env bash
# Builds the game for 64-bit Windows and packs it: build/windows/hexavarion-VERSION-win64.zip,
# holding a folder with hexavarion.exe (icon and version resource in it, statically linked:
# no DLL beside it), the data folder, README.txt and LICENSE.txt.
#
#   bash scripts/windows.sh
#
# Cross-compiled with Debian's MinGW-w64 (posix threads) through cmake/mingw-w64-x86_64.cmake.
# SDL comes from Debian's source package, built once for MinGW as a static library into a
# cache outside the clone (HEXAVARION_CACHE, /var/cache/hexavarion when it can be written,
# else ~/.cache/hexavarion), one folder per SDL and compiler version. The data files are made
# by a native build of the asset tools (build/windows/native), since those run here.
# Prints the zip's path as its last line.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/ensure_packages.sh"

# The cross compilers and windres; dpkg-dev for apt-get source.
windows_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                  mingw-w64-tools dpkg-dev)
ensure_packages "${HEXAVARION_BUILD_PACKAGES[@]}" "${windows_packages[@]}"

sdl_version=2.26.5
jobs="${HEXAVARION_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
compiler_version="$(x86_64-w64-mingw32-g++-posix -dumpversion)"

cache_root() {
  if [ -n "${HEXAVARION_CACHE:-}" ]; then
    echo "$HEXAVARION_CACHE"
  elif mkdir -p /var/cache/hexavarion 2>/dev/null && [ -w /var/cache/hexavarion ]; then
    echo /var/cache/hexavarion
  else
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/hexavarion"
  fi
}
sdl_prefix="$(cache_root)/sdl2-$sdl_version-mingw-w64-$compiler_version"

# Debian's sources need a deb-src entry; one for bookworm main is added beside the deb entry
# (same archive, same key) when the machine has none.
ensure_deb_src() {
  if grep -rqs -e '^Types:.*deb-src' -e '^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Adding a deb-src entry for bookworm main"
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' 'Components: main' \
    'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
    "${sudo[@]}" tee /etc/apt/sources.list.d/hexavarion-deb-src.sources >/dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
}

# SDL for MinGW, static, into the cache: built in a scratch folder and moved into place whole,
# under a lock, so an interrupted or concurrent build never leaves half a library there.
build_sdl() {
  mkdir -p "$(dirname "$sdl_prefix")"
  exec 9>"$sdl_prefix.lock"
  flock 9
  if [ -f "$sdl_prefix/lib/libSDL2.a" ]; then
    flock -u 9
    return 0
  fi
  ensure_deb_src
  local scratch
  scratch="$(mktemp -d)"
  echo "Building SDL $sdl_version for MinGW-w64 into $sdl_prefix (a few minutes, once)"
  # Lists made before the deb-src entry was there know no sources yet: fetched afresh then.
  (cd "$scratch" && apt-get source --download-only -q libsdl2 >/dev/null 2>&1) || {
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
      (cd "$scratch" && apt-get source --download-only -q libsdl2)
  }
  local tarball
  tarball="$(ls "$scratch"/libsdl2_"$sdl_version"+dfsg.orig.tar.* 2>/dev/null | head -n 1 || true)"
  if [ -z "$tarball" ]; then
    echo "Debian's source package of libsdl2 is not version $sdl_version: $(ls "$scratch")" >&2
    rm -rf "$scratch"
    return 1
  fi
  tar -xf "$tarball" -C "$scratch"
  cmake -S "$scratch/SDL2-$sdl_version" -B "$scratch/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DCMAKE_INSTALL_PREFIX="$scratch/prefix" > "$scratch/configure.log" 2>&1 ||
    { tail -n 40 "$scratch/configure.log"; rm -rf "$scratch"; return 1; }
  cmake --build "$scratch/build" -j "$jobs" > "$scratch/build.log" 2>&1 ||
    { tail -n 40 "$scratch/build.log"; rm -rf "$scratch"; return 1; }
  cmake --install "$scratch/build" > /dev/null
  rm -rf "$sdl_prefix"
  mv "$scratch/prefix" "$sdl_prefix"
  rm -rf "$scratch"
  flock -u 9
}

build_sdl

out="$root/build/windows"
native="$out/native"
cross="$out/cross"

# The data files, made by the asset tools of a native build.
mkdir -p "$out"
cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > "$out/native-configure.log" 2>&1 ||
  { cat "$out/native-configure.log"; exit 1; }
cmake --build "$native" -j "$jobs" --target hexavarion_assets hexavarion_icons hexavarion_windows_icon

# The game for Windows, with the native build's data copied beside it.
cmake -S "$root" -B "$cross" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF -DSDL2_DIR="$sdl_prefix/lib/cmake/SDL2" -DHEXAVARION_NATIVE_BUILD="$native" \
  > "$out/cross-configure.log" 2>&1 || { cat "$out/cross-configure.log"; exit 1; }
cmake --build "$cross" -j "$jobs" --target hexavarion

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cross/CMakeCache.txt")"
name="hexavarion-$version-win64"
stage="$out/package/$name"
rm -rf "$out/package"
mkdir -p "$stage/data"
x86_64-w64-mingw32-strip -o "$stage/hexavarion.exe" "$cross/hexavarion.exe"
cp "$native"/data/* "$stage/data/"
# Text files with Windows' line ends, so every editor shows them as meant.
sed 's/$/\r/' "$root/README.md" > "$stage/README.txt"
if [ -f "$root/LICENSE" ]; then
  sed 's/$/\r/' "$root/LICENSE" > "$stage/LICENSE.txt"
else
  echo "windows.sh: no LICENSE at the top of the tree; the package goes without one" >&2
fi

# The files' times are the last commit's, so the same tree packs the same zip.
stamp="$(TZ=UTC git -C "$root" log -1 --format=%cd --date='format-local:%Y-%m-%d %H:%M:%S UTC' 2>/dev/null ||
  date -u '+%Y-%m-%d %H:%M:%S UTC')"
zip="$out/$name.zip"
rm -f "$zip"
(cd "$out/package" && find "$name" -type f | LC_ALL=C sort > "$out/package.list" &&
  cmake -E tar cf "$zip" --format=zip --mtime="$stamp" --files-from="$out/package.list")
rm -f "$out/package.list"
echo "$zip"
