#!/usr/bin/env bash
# Builds the game for 64-bit Windows and packs it: build/windows/hexavarion-VERSION-win64.zip,
# holding a folder with hexavarion.exe (icon, manifest and version resource in it, statically
# linked: no DLL beside it), the data folder, README.txt and LICENSE.txt; and the installer of
# the same files, build/windows/hexavarion-VERSION-win64-setup.exe (dist/hexavarion.nsi, made
# with Debian's NSIS).
#
#   bash scripts/windows.sh
#
# Cross-compiled with Debian's MinGW-w64 (posix threads) through cmake/mingw-w64-x86_64.cmake.
# SDL comes from Debian's source package, built once for MinGW as a static library into a
# cache outside the clone (scripts/debian_sdl.sh), one folder per SDL and compiler version.
# The data files are made by the asset tools of the native release build (build/release),
# since those run here; or of the native build HEXAVARION_NATIVE_BUILD names, configured
# already (release.sh hands over its deb build, whose tools make the same files).
# Prints the zip's path and then the installer's as its last two lines.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/ensure_packages.sh"
source "$root/scripts/debian_sdl.sh"
source "$root/scripts/source_date.sh"
source "$root/scripts/pack_zip.sh"

# The cross compilers and windres; dpkg-dev for apt-get source.
windows_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                  mingw-w64-tools dpkg-dev nsis zip python3)
ensure_packages "${HEXAVARION_BUILD_PACKAGES[@]}" "${windows_packages[@]}"

toolchain="$root/cmake/mingw-w64-x86_64.cmake"
# ("-mapped": built with its scratch folder's path mapped away, debian_sdl.sh; a cache made
# before that holds the path in the program.)
sdl_prefix="$(debian_sdl "mingw-w64-$(x86_64-w64-mingw32-g++-posix -dumpversion)-mapped" true Release cmake -DCMAKE_TOOLCHAIN_FILE="$toolchain")"
jobs="${HEXAVARION_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}"

out="$root/build/windows"
native="${HEXAVARION_NATIVE_BUILD:-$root/build/release}"
cross="$out/cross"

# The data files, made by the asset tools of the native release build (the one play.sh makes).
mkdir -p "$out"
if [ -z "${HEXAVARION_NATIVE_BUILD:-}" ]; then
  (cd "$root" && cmake --preset release > "$out/native-configure.log" 2>&1) || { cat "$out/native-configure.log"; exit 1; }
fi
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
# strip writes a time into the PE header, the one SOURCE_DATE_EPOCH names when it is set.
epoch="$(source_date_epoch "$root")"
SOURCE_DATE_EPOCH="$epoch" x86_64-w64-mingw32-strip -o "$stage/hexavarion.exe" "$cross/hexavarion.exe"
cp -r "$native"/data/. "$stage/data/"
# Text files with Windows' line ends, so every editor shows them as meant: the players'
# README (the developers' README.md stays in the source) and the licence.
sed 's/$/\r/' "$root/dist/README.windows.txt" > "$stage/README.txt"
if [ -f "$root/LICENSE" ]; then
  sed 's/$/\r/' "$root/LICENSE" > "$stage/LICENSE.txt"
else
  echo "windows.sh: no LICENSE at the top of the tree; the package goes without one" >&2
fi

# The same tree packs the same zip and installer, whoever builds it, wherever, whenever:
# every file's time the tree's (source_date.sh), its mode the same whatever the builder's
# umask, the files in the order of their names.
chmod -R u=rwX,go=rX "$stage"
find "$stage" -exec touch -h -d "@$epoch" {} +
zip="$out/$name.zip"
rm -f "$zip"
(cd "$out/package" && find "$name" -type f | LC_ALL=C sort | pack_zip "$zip")

# The installer: the same folder, file by file in the order of their names (makensis would
# take a folder in the order the disk lists it, which is the order its files were made in),
# and for its uninstaller the list of what it holds (files, then folders deepest first), so
# that it takes away exactly that.
contents="$out/installer-contents.nsh"
(cd "$stage" && find . -type f | LC_ALL=C sort | sed 's#^\./##' | while read -r file; do
  folder="$(dirname "$file")"
  if [ "$folder" != "${last_folder:-}" ]; then
    [ "$folder" = . ] && echo '  SetOutPath "$INSTDIR"' || echo "  SetOutPath \"\$INSTDIR\\${folder//\//\\}\""
    last_folder="$folder"
  fi
  echo "  File \"$stage/$file\""
done) > "$contents"
files="$out/installer-files.nsh"
(cd "$stage" && {
  find . -type f | LC_ALL=C sort | sed 's#^\./##; s#/#\\#g; s#.*#  Delete "$INSTDIR\\&"#'
  find . -mindepth 1 -type d | LC_ALL=C sort -r | sed 's#^\./##; s#/#\\#g; s#.*#  RMDir "$INSTDIR\\&"#'
}) > "$files"
setup="$out/$name-setup.exe"
# The pages' picture is packed as a file too, with its time.
python3 "$root/dist/installer_bitmap.py" "$out/installer-welcome.bmp"
touch -d "@$epoch" "$out/installer-welcome.bmp"
makensis -V2 -DINFO="$cross/installer.nsh" -DCONTENTS="$contents" -DICON="$native/icons/hexavarion.ico" \
  -DLICENSE="$stage/LICENSE.txt" -DBITMAP="$out/installer-welcome.bmp" -DFILES="$files" \
  -DOUTFILE="$setup" "$root/dist/hexavarion.nsi" > "$out/installer.log" || { cat "$out/installer.log"; exit 1; }
echo "$zip"
echo "$setup"
