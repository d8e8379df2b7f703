#!/usr/bin/env bash
# The browser version: the same game compiled to WebAssembly with Debian's emscripten.
#
#   bash scripts/web.sh build          builds the page into build/web/
#   bash scripts/web.sh serve [PORT]   builds if needed and serves build/web/ on 127.0.0.1
#                                      (port 8080 unless given)
#   bash scripts/web.sh sdl            builds (or finds) SDL for the web only
#
# SDL for the web is built once from Debian's source package into a cache folder outside the
# clone, keyed by SDL's version and the toolchain's (HEXAVARION_CACHE, /var/cache/hexavarion
# by default, or ~/.cache/hexavarion where that cannot be written).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/ensure_packages.sh"

# Debian's emcc runs its JavaScript optimiser with the machine's Node.js, which does not look
# in Debian's module folder by itself.
export NODE_PATH=/usr/share/nodejs

SDL_VERSION=2.26.5
web_build="$root/build/web-cmake"
web_out="$root/build/web"

ensure_web_toolchain() {
  ensure_packages "${HEXAVARION_BUILD_PACKAGES[@]}" emscripten python3
}

emscripten_version() {
  emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p'
}

cache_root() {
  local dir="${HEXAVARION_CACHE:-/var/cache/hexavarion}"
  if mkdir -p "$dir" 2>/dev/null && [ -w "$dir" ]; then
    echo "$dir"
  else
    dir="${XDG_CACHE_HOME:-$HOME/.cache}/hexavarion"
    mkdir -p "$dir"
    echo "$dir"
  fi
}

# Adds a source entry for Debian's main archive beside the binary one, when apt has none yet.
ensure_deb_src() {
  if apt-get source --download-only --print-uris "libsdl2" >/dev/null 2>&1; then
    return 0
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  local suite
  suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  echo "Adding a deb-src entry for Debian $suite main (for SDL's source)"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' "$suite" \
    | "${sudo[@]}" tee /etc/apt/sources.list.d/hexavarion-deb-src.sources >/dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q
}

# Prints the folder SDL for the web is installed in (include/, lib/libSDL2.a and its CMake
# package in lib/cmake/SDL2), building it first when it is missing. A lock keeps two builds
# on one machine from making it at once.
ensure_sdl() {
  local cache key dir
  cache="$(cache_root)"
  key="sdl2-$SDL_VERSION-emscripten-$(emscripten_version)"
  dir="$cache/$key"
  exec 9>"$dir.lock"
  flock 9
  if [ -f "$dir/done" ]; then
    flock -u 9
    echo "$dir"
    return 0
  fi
  echo "Building SDL $SDL_VERSION for the web into $dir (a few minutes, once)" >&2
  ensure_deb_src >&2
  local work
  work="$(mktemp -d "$cache/.build-$key.XXXXXX")"
  (
    cd "$work"
    apt-get source --download-only "libsdl2" >&2
    local tarball
    tarball="$(ls libsdl2_"$SDL_VERSION"+*.orig.tar.gz 2>/dev/null | head -n1)"
    if [ -z "$tarball" ]; then
      echo "Debian's libsdl2 source is not version $SDL_VERSION: $(ls ./*.orig.tar.* 2>/dev/null)" >&2
      exit 1
    fi
    tar xzf "$tarball"
    emcmake cmake -S "SDL2-$SDL_VERSION" -B sdl-build -DSDL_SHARED=OFF -DSDL_STATIC=ON \
      -DSDL_TEST=OFF -DCMAKE_BUILD_TYPE=Release >&2
    cmake --build sdl-build -j "${HEXAVARION_JOBS:-6}" >&2
    cmake --install sdl-build --prefix "$work/out" >&2
    touch "$work/out/done"
  )
  rm -rf "$dir"
  mv "$work/out" "$dir"
  rm -rf "$work"
  flock -u 9
  echo "$dir"
}

# Builds the page into build/web/: the data files, the icons and the title frame from a
# native build (build/web-native), then the game for the web (build/web-cmake).
build_web() {
  ensure_web_toolchain
  local sdl
  sdl="$(ensure_sdl)"
  local native="$root/build/web-native"
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$native" --target hexavarion_web_title hexavarion_icons -j "${HEXAVARION_JOBS:-6}"
  emcmake cmake -S "$root" -B "$web_build" -DCMAKE_BUILD_TYPE=Release -DSDL2_DIR="$sdl/lib/cmake/SDL2" \
    -DHEXAVARION_WEB_NATIVE="$native" -DHEXAVARION_WEB_OUT="$web_out" >/dev/null
  cmake --build "$web_build" -j "${HEXAVARION_JOBS:-6}"
  echo "The page is in $web_out"
}

case "${1:-build}" in
  build)
    build_web
    ;;
  serve)
    port="${2:-8080}"
    if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
      echo "web.sh: not a port number: $port" >&2
      exit 2
    fi
    build_web
    echo "Serving the game at http://127.0.0.1:$port/ (Ctrl+C to stop)"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$web_out" "$port"
    ;;
  sdl)
    ensure_web_toolchain
    ensure_sdl
    ;;
  *)
    echo "usage: bash scripts/web.sh build | serve [PORT] | sdl" >&2
    exit 2
    ;;
esac
