#pragma once
// The game's window: the 320 x 200 picture widened to 4:3 (each pixel 1.2 times as tall as
// wide, as on the monitors of the day), scaled sharply and letterboxed, with the mouse
// pointer composed over it. Scaled by the CPU and shown by SDL's software renderer.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/sharp_scaler.h"
#include "machine/host.h"

namespace hexavarion {

// Where the picture stands in the window, in window coordinates.
struct Viewport {
  int x = 0;
  int y = 0;
  int width = 1;
  int height = 1;
};

class SdlVideo {
 public:
  // 3 x 320 = 960 columns, 3 x 200 x 1.2 = 720 rows.
  static constexpr int kWindowWidth = 960;
  static constexpr int kWindowHeight = 720;

  // Opens the window; nothing (and the reason in `error`) when there is no display.
  static std::unique_ptr<SdlVideo> Open(std::string& error);
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // Shows the frame: the pixels through the palette, the pointer over them; black in the
  // text modes.
  void Present(const Frame& frame);
  // Draws the last frame again (after the window was resized, exposed or made fullscreen).
  void Redraw();
  void ToggleFullscreen();

  // The driver units (x 0..639, y 0..199) under a window position, clamped to the picture.
  std::pair<int, int> DriverUnitsAt(int window_x, int window_y) const;
  // The window position of the driver units, the middle of the units' window pixels.
  std::pair<int, int> WindowPositionOf(int16_t x, int16_t y) const;

  SDL_Window* Window() const { return window_; }

 private:
  SdlVideo(SDL_Window* window, SDL_Renderer* renderer);
  Viewport CurrentViewport() const;
  // The window's size and the renderer's output size (they differ on a scaled desktop), each
  // at least 1.
  struct Sizes {
    int window_width = 1;
    int window_height = 1;
    int output_width = 1;
    int output_height = 1;
  };
  Sizes CurrentSizes() const;
  void Compose(const Frame& frame);
  void DrawPointer(const PointerState& pointer);
  bool EnsureTexture(const Viewport& viewport);
  void Render();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  uint32_t pixel_format_ = SDL_PIXELFORMAT_RGB888;
  SDL_PixelFormat* format_ = nullptr;
  SharpScaler scaler_;
  bool graphics_ = false;
  // The last frame in the window's pixel format, pointer included.
  std::array<uint32_t, 320 * 200> composed_{};
};

}  // namespace hexavarion
