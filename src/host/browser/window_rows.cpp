// The browser: each rectangle is put on the canvas from the surface's own memory, without a
// copy. The surface's pixels are red, green, blue and an unused byte, the canvas's red,
// green, blue and alpha: the unused bytes of the rows sent are made opaque first (the next
// drawing of those rows writes them again).
#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "host/sdl/window_rows.h"

namespace {

// clang-format off
EM_JS(void, PutRows, (uint8_t* pixels, int pitch, int x, int y, int w, int h), {
  const context = Module['canvas'].getContext('2d');
  const start = pixels + y * pitch;
  for (let row = 0; row < h; ++row) {
    for (let at = start + row * pitch + 4 * x + 3, end = at + 4 * w; at < end; at += 4) HEAPU8[at] = 255;
  }
  const image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, start, pitch * h), pitch / 4, h);
  context.putImageData(image, 0, y, x, 0, w, h);
});
// clang-format on

}  // namespace

namespace hexavarion {

void UpdateWindowRows(SDL_Window* window, std::span<const SDL_Rect> rects) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || surface->format->BytesPerPixel != 4 || surface->pitch % 4 != 0) {
    SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
    return;
  }
  for (const SDL_Rect& r : rects) {
    const int x = std::max(r.x, 0);
    const int y = std::max(r.y, 0);
    const int w = std::min(r.x + r.w, surface->w) - x;
    const int h = std::min(r.y + r.h, surface->h) - y;
    if (w <= 0 || h <= 0) continue;
    PutRows(static_cast<uint8_t*>(surface->pixels), surface->pitch, x, y, w, h);
  }
}

void ConvertRowsInto(SDL_Surface& surface, const uint32_t* argb, int width, int height, uint8_t* destination) {
  const int bytes = surface.format->BytesPerPixel;
  for (int y = 0; y < height; ++y) {
    uint8_t* out = destination + static_cast<ptrdiff_t>(y) * surface.pitch;
    for (int x = 0; x < width; ++x, out += bytes) {
      const uint32_t c = argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      const uint32_t pixel = SDL_MapRGB(surface.format, static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                        static_cast<uint8_t>(c));
      if (bytes == 1) {
        *out = static_cast<uint8_t>(pixel);
      } else if (bytes == 2) {
        const auto value = static_cast<uint16_t>(pixel);
        std::memcpy(out, &value, 2);
      } else {
        std::memcpy(out, &pixel, static_cast<size_t>(bytes));  // the low bytes first, as the module is
      }
    }
  }
}

}  // namespace hexavarion
