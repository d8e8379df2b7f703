#include "host/sdl_video.h"

#include <algorithm>

#include "host/pointer_arrow.h"

namespace hexavarion {

namespace {

constexpr int kColumns = 320;
constexpr int kRows = 200;
// Driver units: two across each pixel column, one down each pixel row.
constexpr int kUnitsAcross = 640;
constexpr int kUnitsDown = 200;

// The DAC's 6-bit intensity widened to 8 bits, 63 becoming 255.
constexpr uint8_t Widen(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

}  // namespace

std::unique_ptr<SdlVideo> SdlVideo::Open(std::string& error) {
  SDL_Window* window = SDL_CreateWindow("Hexavarion", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kWindowWidth, kWindowHeight, SDL_WINDOW_RESIZABLE);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // The software renderer on purpose: without a GPU (a VM, a remote desktop, Xvfb) the OpenGL
  // renderer runs on a software rasteriser at several times the CPU and memory for the same
  // frames, and a 320 x 200 picture needs nothing a GPU offers.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    return nullptr;
  }
  return std::unique_ptr<SdlVideo>(new SdlVideo(window, renderer));
}

SdlVideo::SdlVideo(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {
  // The texture in the window surface's own format, so the renderer's stretch copies without
  // a conversion.
  const uint32_t window_format = SDL_GetWindowPixelFormat(window_);
  if (window_format != SDL_PIXELFORMAT_UNKNOWN && SDL_BITSPERPIXEL(window_format) == 32) {
    pixel_format_ = window_format;
  }
  format_ = SDL_AllocFormat(pixel_format_);
  SDL_ShowCursor(SDL_DISABLE);
  Render();
}

SdlVideo::~SdlVideo() {
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_FreeFormat(format_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void SdlVideo::Present(const Frame& frame) {
  graphics_ = frame.graphics && frame.palette && frame.pixels.size() >= composed_.size();
  if (graphics_) Compose(frame);
  Render();
}

void SdlVideo::Redraw() { Render(); }

void SdlVideo::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Render();
}

void SdlVideo::Compose(const Frame& frame) {
  std::array<uint32_t, 256> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    const Rgb6& c = (*frame.palette)[i];
    colours[i] = SDL_MapRGB(format_, Widen(c.red), Widen(c.green), Widen(c.blue));
  }
  for (size_t i = 0; i < composed_.size(); ++i) composed_[i] = colours[frame.pixels[i]];
  if (frame.pointer.visible) DrawPointer(frame.pointer);
}

void SdlVideo::DrawPointer(const PointerState& pointer) {
  const uint32_t outline = SDL_MapRGB(format_, 0, 0, 0);
  const uint32_t body = SDL_MapRGB(format_, 255, 255, 255);
  const int left = pointer.x / 2;
  const int top = pointer.y;
  for (int row = 0; row < static_cast<int>(kPointerArrow.size()); ++row) {
    const int y = top + row;
    if (y < 0 || y >= kRows) continue;
    const std::string_view cells = kPointerArrow[row];
    for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
      const int x = left + column;
      if (x < 0 || x >= kColumns || cells[column] == ' ') continue;
      composed_[y * kColumns + x] = cells[column] == 'X' ? outline : body;
    }
  }
}

Viewport SdlVideo::CurrentViewport() const {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  width = std::max(width, 1);
  height = std::max(height, 1);
  // The largest 4:3 rectangle that fits, in the middle; the rest is black.
  Viewport v;
  if (width * 3 > height * 4) {
    v.height = height;
    v.width = height * 4 / 3;
  } else {
    v.width = width;
    v.height = width * 3 / 4;
  }
  v.width = std::max(v.width, 1);
  v.height = std::max(v.height, 1);
  v.x = (width - v.width) / 2;
  v.y = (height - v.height) / 2;
  return v;
}

bool SdlVideo::EnsureTexture(const Viewport& viewport) {
  // The texture has the viewport's size: the scaler makes the picture sharp at that size and
  // the renderer only copies it.
  if (texture_ && scaler_.Width() == viewport.width && scaler_.Height() == viewport.height) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, pixel_format_, SDL_TEXTUREACCESS_STREAMING, viewport.width,
                               viewport.height);
  if (!texture_) return false;
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  scaler_.Resize(viewport.width, viewport.height);
  return true;
}

void SdlVideo::Render() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  const Viewport v = CurrentViewport();
  if (!graphics_ || !EnsureTexture(v)) {
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return;
  }
  void* locked = nullptr;
  int pitch_bytes = 0;
  if (SDL_LockTexture(texture_, nullptr, &locked, &pitch_bytes) != 0) return;
  scaler_.Scale(composed_, static_cast<uint32_t*>(locked), static_cast<size_t>(pitch_bytes) / sizeof(uint32_t));
  SDL_UnlockTexture(texture_);
  // Only the bars around the picture are cleared: the picture covers the rest.
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const std::array<SDL_Rect, 4> bars = {
      SDL_Rect{0, 0, width, v.y},
      SDL_Rect{0, v.y + v.height, width, height - v.y - v.height},
      SDL_Rect{0, v.y, v.x, v.height},
      SDL_Rect{v.x + v.width, v.y, width - v.x - v.width, v.height},
  };
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
  }
  const SDL_Rect destination{v.x, v.y, v.width, v.height};
  SDL_RenderCopy(renderer_, texture_, nullptr, &destination);
  SDL_RenderPresent(renderer_);
}

SdlVideo::Sizes SdlVideo::CurrentSizes() const {
  Sizes sizes;
  SDL_GetWindowSize(window_, &sizes.window_width, &sizes.window_height);
  SDL_GetRendererOutputSize(renderer_, &sizes.output_width, &sizes.output_height);
  sizes.window_width = std::max(sizes.window_width, 1);
  sizes.window_height = std::max(sizes.window_height, 1);
  sizes.output_width = std::max(sizes.output_width, 1);
  sizes.output_height = std::max(sizes.output_height, 1);
  return sizes;
}

std::pair<int, int> SdlVideo::DriverUnitsAt(int window_x, int window_y) const {
  const Sizes s = CurrentSizes();
  const Viewport v = CurrentViewport();
  // Window coordinates to output pixels (they differ on a scaled desktop), then into the
  // picture.
  const int64_t px = static_cast<int64_t>(window_x) * s.output_width / s.window_width - v.x;
  const int64_t py = static_cast<int64_t>(window_y) * s.output_height / s.window_height - v.y;
  const int x = static_cast<int>(std::clamp<int64_t>(px * kUnitsAcross / v.width, 0, kUnitsAcross - 1));
  const int y = static_cast<int>(std::clamp<int64_t>(py * kUnitsDown / v.height, 0, kUnitsDown - 1));
  return {x, y};
}

std::pair<int, int> SdlVideo::WindowPositionOf(int16_t x, int16_t y) const {
  const Sizes s = CurrentSizes();
  const Viewport v = CurrentViewport();
  // The middle of the output pixels that show unit (x, y), so the way back gives (x, y).
  const int64_t px = v.x + (2 * static_cast<int64_t>(x) + 1) * v.width / (2 * kUnitsAcross);
  const int64_t py = v.y + (2 * static_cast<int64_t>(y) + 1) * v.height / (2 * kUnitsDown);
  return {static_cast<int>(px * s.window_width / s.output_width),
          static_cast<int>(py * s.window_height / s.output_height)};
}

}  // namespace hexavarion
