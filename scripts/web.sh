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
source "$root/scripts/debian_sdl.sh"

# Debian's emcc runs its JavaScript optimiser with the machine's Node.js, which does not look
# in Debian's module folder by itself.
export NODE_PATH=/usr/share/nodejs

web_build="$root/build/web-cmake"
web_out="$root/build/web"

ensure_web_toolchain() {
  ensure_packages "${HEXAVARION_BUILD_PACKAGES[@]}" emscripten python3
}

emscripten_version() {
  emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p'
}

# SDL for the web holds only what the page uses: the video and audio drivers of the browser,
# no joysticks, haptics or sensors, no renderer, no dummy or offscreen drivers; built for size
# (nothing of SDL's is hot in the page: the host draws and mixes). And a cursor is made only
# from pixels already in the canvas's byte order (the game never makes one): SDL's conversion
# there alone would bring every blitter and pixel converter SDL has into the module, some
# 130 KB of the 350 KB it weighed gzip'd. And a high-DPI window's surface has the canvas's
# device pixels: SDL made it the CSS pixels' size, and the picture filled a part of the canvas.
web_sdl_options=(-DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF
                 -DSDL_RENDER=OFF -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF)

web_sdl_edits() {
  python3 - src/video/emscripten/SDL_emscriptenmouse.c src/video/emscripten/SDL_emscriptenframebuffer.c \
    src/video/SDL_video.c <<'PY'
import sys
def edit(path, old, new):
    text = open(path).read()
    if text.count(old) != 1:
        sys.exit(f"web.sh: SDL's {path} is no longer as expected")
    open(path, "w").write(text.replace(old, new))
old = "    conv_surf = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);\n"
new = ("    if (surface->format->format != SDL_PIXELFORMAT_ABGR8888) {\n"
       "        SDL_Unsupported();\n"
       "        return NULL;\n"
       "    }\n"
       "    conv_surf = surface;\n"
       "    ++surface->refcount;\n")
edit(sys.argv[1], old, new)
edit(sys.argv[2], "    SDL_GetWindowSize(window, &w, &h);\n", "    SDL_GetWindowSizeInPixels(window, &w, &h);\n")
edit(sys.argv[3], "    return SDL_CreateRGBSurfaceFrom(pixels, window->w, window->h, bpp, pitch, Rmask, Gmask, Bmask, Amask);\n",
     "    {\n"
     "        int w, h;\n"
     "        SDL_GetWindowSizeInPixels(window, &w, &h);\n"
     "        return SDL_CreateRGBSurfaceFrom(pixels, w, h, bpp, pitch, Rmask, Gmask, Bmask, Amask);\n"
     "    }\n")
PY
}

# Prints the folder SDL for the web is installed in, building it first when it is missing.
ensure_sdl() {
  debian_sdl "emscripten-$(emscripten_version)-page-hidpi" web_sdl_edits MinSizeRel emcmake cmake "${web_sdl_options[@]}"
}

# Builds the page into build/web/: the data files, the icons and the title frame from the
# native release build (build/release, the one play.sh makes), then the game for the web
# (build/web-cmake).
build_web() {
  ensure_web_toolchain
  local sdl
  sdl="$(ensure_sdl)"
  # Or the native build HEXAVARION_NATIVE_BUILD names, configured already (release.sh hands
  # over its deb build, whose tools make the same files).
  local native="${HEXAVARION_NATIVE_BUILD:-$root/build/release}"
  [ -n "${HEXAVARION_NATIVE_BUILD:-}" ] || (cd "$root" && cmake --preset release >/dev/null)
  cmake --build "$native" --target hexavarion_web_pictures hexavarion_icons -j "${HEXAVARION_JOBS:-6}"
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
