#pragma once
// The game's picture in its window (where the window stands and how large it is, is
// WindowPlacement's): the 320 x 200 picture widened to 4:3 (each pixel 1.2 times as tall as
// wide, as on the monitors of the day), scaled sharply and letterboxed, with the mouse
// pointer composed over it. Scaled by the CPU straight into the window's own surface; of a
// frame that changed in a few rows (a pulsing menu line, the pointer moving), only the window
// rows that show them are scaled and sent to the display.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/sdl/sharp_scaler.h"
#include "host/sdl/window_placement.h"
#include "host/session/options.h"
#include "machine/host.h"
#include "machine/memory.h"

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
  // Opens the window (WindowPlacement says where and how large); nothing (and the reason in
  // `error`) when there is no display or nothing can be drawn in it.
  static std::unique_ptr<SdlVideo> Open(const WindowSettings& settings, std::string& error);
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // Shows the frame: the pixels through the palette, the pointer over them; black in the
  // text modes.
  void Present(const Frame& frame);
  // Draws the last frame again (after the window was resized, exposed or made fullscreen),
  // laid out for the window's size as it now is.
  void Redraw();
  void ToggleFullscreen();
  // Whether the game's pointer is drawn over its frames while the game shows it (it is from
  // the start); the picture follows at once.
  void ShowPointer(bool shown);
  bool PointerShown() const { return pointer_shown_; }
  // Called at each sync: a full screen the window system gave up by itself is asked for again
  // once the window's size has been still for a moment.
  void Settle();
  bool Fullscreen() const { return placement_->Fullscreen(); }
  // The window as it is now, for the next start (WindowPlacement::Left).
  WindowSettings Left() const { return placement_->Left(DrawableSize()); }
  // The picture as last shown, pointer aside: 320 x 200, 8-bit red, green and blue row by row
  // (black in the text modes).
  std::vector<uint8_t> PictureRgb() const;
  // Takes the window off the screen at once (the program has ended; what remains is
  // closing the sound).
  void Hide() { placement_->Hide(); }

  // The window's size in pixels as last laid out for: the window system's own figure where
  // it has one (SDL's can be the size asked for rather than the size given), else SDL's.
  std::pair<int, int> DrawableSize() const { return {drawable_width_, drawable_height_}; }
  // Where the picture stands, in pixels of the drawable.
  Viewport PictureArea() const;

  // The driver units under a window position: x 0..639, two a pixel column; y 0..199 down
  // the picture's rows, and 200 on its bottom edge (its last window row) and below, as the
  // driver gives when the mouse is moved far down. Clamped to those.
  std::pair<int, int> DriverUnitsAt(int window_x, int window_y) const;
  // The window position of the driver units, the middle of the units' window pixels.
  std::pair<int, int> WindowPositionOf(int16_t x, int16_t y) const;

  SDL_Window* Window() const { return window_; }

 private:
  explicit SdlVideo(std::unique_ptr<WindowPlacement> placement);
  static Viewport ViewportIn(int width, int height);
  Viewport CurrentViewport() const;
  // The window's size and its size in pixels (they differ on a scaled desktop), each at
  // least 1.
  struct Sizes {
    int window_width = 1;
    int window_height = 1;
    int output_width = 1;
    int output_height = 1;
  };
  Sizes CurrentSizes() const;
  // Reads the drawable's size afresh.
  void MeasureDrawable();
  // Draws the kept frame into the window: all of it, or only the rows that changed since
  // the last time.
  void Render(bool whole);
  // Puts the kept frame through the palette in the surface's format, pointer included, and
  // notes which rows differ from what was composed before.
  void Compose();
  void DrawPointer(std::array<uint32_t, kScreenColumns>& row, int y) const;
  // Scales source rows `first` to `last` into the surface; gives the window rows written.
  SDL_Rect ScaleInto(SDL_Surface& surface, const Viewport& v, int first, int last);

  std::unique_ptr<WindowPlacement> placement_;
  SDL_Window* window_ = nullptr;  // the placement's
  int drawable_width_ = WindowPlacement::kWindowWidth;
  int drawable_height_ = WindowPlacement::kWindowHeight;
  SDL_PixelFormat* format_ = nullptr;  // the format composed in
  // The surface last drawn into, and its size: a new one (after a resize) is drawn whole.
  SDL_Surface* surface_ = nullptr;
  int surface_width_ = 0;
  int surface_height_ = 0;
  SharpScaler scaler_;
  // A surface of other than 32 bits a pixel is drawn through this, converted row by row.
  std::vector<uint32_t> staging_;

  // The latest frame.
  bool graphics_ = false;
  std::array<uint8_t, kScreenPixels> pixels_{};
  Palette palette_{};
  PointerState pointer_;
  bool pointer_shown_ = true;  // ShowPointer
  // That frame in the surface's pixel format, pointer included, and the rows of it that
  // changed at the latest Compose.
  std::array<uint32_t, kScreenPixels> composed_{};
  std::array<bool, kScreenRows> row_changed_{};
  bool window_behind_ = true;  // the window does not show all of composed_
  std::vector<SDL_Rect> changed_;  // the window rows sent at the latest frame
};

}  // namespace hexavarion
