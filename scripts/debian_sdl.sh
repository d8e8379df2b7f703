# SDL built from Debian's source package for a toolchain Debian has no SDL for (the browser's
# emscripten, Windows' MinGW-w64), as a static library, once, into a cache folder outside the
# clone: HEXAVARION_CACHE, else /var/cache/hexavarion where that can be written, else
# ~/.cache/hexavarion; one folder per SDL version and toolchain. Sourced by web.sh and
# windows.sh, after ensure_packages.sh.

SDL_VERSION=2.26.5

sdl_cache_root() {
  local dir="${HEXAVARION_CACHE:-/var/cache/hexavarion}"
  if mkdir -p "$dir" 2>/dev/null && [ -w "$dir" ]; then
    echo "$dir"
  else
    dir="${XDG_CACHE_HOME:-$HOME/.cache}/hexavarion"
    mkdir -p "$dir"
    echo "$dir"
  fi
}

# Adds a source entry for Debian's main archive beside the binary one (same archive, same
# key), when apt cannot fetch SDL's source yet, and reads the lists afresh.
ensure_deb_src() {
  if apt-get source --download-only --print-uris "libsdl2" >/dev/null 2>&1; then
    return 0
  fi
  local suite
  suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  echo "Adding a deb-src entry for Debian $suite main (for SDL's source)"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' "$suite" \
    | as_root tee /etc/apt/sources.list.d/hexavarion-deb-src.sources >/dev/null
  apt_get update -q
}

# debian_sdl TOOLCHAIN EDIT BUILD_TYPE CONFIGURE...: prints the folder SDL for TOOLCHAIN (a
# name for the toolchain and its version, and for the build's choices, part of the folder's
# name) is installed in (include/, lib/libSDL2.a and its CMake package in lib/cmake/SDL2),
# building it first when it is missing: EDIT is a command run in SDL's unpacked source before
# it is configured (`true` for none), BUILD_TYPE CMake's (Release, MinSizeRel), CONFIGURE the
# command that configures a CMake build for the toolchain, with any options of its own (SDL's
# source and build folders and options follow it). It is built in a scratch folder and moved
# into place whole, under a lock, so an interrupted or concurrent build never leaves half a
# library there. What the build prints goes to standard error.
debian_sdl() {
  local toolchain="$1" edit="$2" build_type="$3"
  shift 3
  local cache dir
  cache="$(sdl_cache_root)"
  dir="$cache/sdl2-$SDL_VERSION-$toolchain"
  exec 9>"$dir.lock"
  flock 9
  if [ -f "$dir/lib/libSDL2.a" ]; then
    flock -u 9
    echo "$dir"
    return 0
  fi
  echo "Building SDL $SDL_VERSION for $toolchain into $dir (a few minutes, once)" >&2
  ensure_deb_src >&2
  local work
  work="$(mktemp -d "$cache/.build-sdl2-$SDL_VERSION-$toolchain.XXXXXX")"
  (
    cd "$work"
    apt-get source --download-only -q "libsdl2" >&2
    local tarball
    tarball="$(ls libsdl2_"$SDL_VERSION"+*.orig.tar.* 2>/dev/null | head -n1)"
    if [ -z "$tarball" ]; then
      echo "Debian's libsdl2 source is not version $SDL_VERSION: $(ls ./*.orig.tar.* 2>/dev/null)" >&2
      exit 1
    fi
    tar -xf "$tarball"
    (cd "SDL2-$SDL_VERSION" && "$edit") >&2
    # The scratch folder's path (a random name in the cache) mapped to SDL's folder name in
    # the file names SDL keeps (its assertions'), so that a program linked with it is the same
    # whoever built SDL, wherever.
    "$@" -S "SDL2-$SDL_VERSION" -B sdl-build -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
      -DCMAKE_BUILD_TYPE="$build_type" -DCMAKE_C_FLAGS="-ffile-prefix-map=$work/SDL2-$SDL_VERSION=SDL2-$SDL_VERSION" >&2
    cmake --build sdl-build -j "${HEXAVARION_JOBS:-6}" >&2
    cmake --install sdl-build --prefix "$work/out" >&2
  ) || { rm -rf "$work"; flock -u 9; return 1; }
  rm -rf "$dir"
  mv "$work/out" "$dir"
  rm -rf "$work"
  flock -u 9
  echo "$dir"
}
