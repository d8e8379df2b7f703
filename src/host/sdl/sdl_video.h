#pragma once
// The game's window: the 320 x 200 picture widened to 4:3 (each pixel 1.2 times as tall as
// wide, as on the monitors of the day), scaled sharply and letterboxed, with the mouse
// pointer composed over it. Scaled by the CPU straight into the window's own surface; of a
// frame that changed in a few rows (a pulsing menu line, the pointer moving), only the window
// rows that show them are scaled and sent to the display.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/sdl/sharp_scaler.h"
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
  // 3 x 320 = 960 columns, 3 x 200 x 1.2 = 720 rows.
  static constexpr int kWindowWidth = 960;
  static constexpr int kWindowHeight = 720;
  // The smallest window the user can make: the picture at its own size, 4:3.
  static constexpr int kMinimumWidth = 320;
  static constexpr int kMinimumHeight = 240;

  // Opens the window; nothing (and the reason in `error`) when there is no display. A size
  // asked for that does not fit the display is said so in one line on standard error.
  static std::unique_ptr<SdlVideo> Open(const WindowSettings& settings, std::string& error);
  // The inner size a window opens at: the size asked for (in pixels), or by default 960 x 720
  // grown by the display's scale (1440 x 1080 at 150 %); at least the smallest size; and where
  // that is wider or taller than `room` (the display's usable area, less the window's frame
  // when known) the largest 4:3 size that fits it.
  static WindowSize OpeningSize(const std::optional<WindowSize>& asked, double scale, const WindowSize& room);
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
  // Called at each sync: a full screen the window system gave up by itself is asked for again
  // once the window's size has been still for a moment.
  void Settle();
  bool Fullscreen() const;
  // The window as it is now, for the next start: full screen or not, and the size and place
  // it has as a window (when on the full screen, those it had before). The size is none while
  // it is the default one it opened with, the place none where the window system does not
  // tell it.
  WindowSettings Left() const;
  // The picture as last shown, pointer aside: 320 x 200, 8-bit red, green and blue row by row
  // (black in the text modes).
  std::vector<uint8_t> PictureRgb() const;
  // Takes the window off the screen at once (the program has ended; what remains is
  // closing the sound).
  void Hide();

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
  SdlVideo(SDL_Window* window, const WindowSettings& settings, std::pair<int, int> size, const SDL_Rect& usable);
  // The window's size and place while it is one (not on the full screen).
  WindowSettings AsAWindow() const;
  // Once the window system says how large the window's frame is (on Windows at once, under
  // X11 when the window manager has framed it), a window whose frame would reach past the
  // usable area is made as large as fits with it, in the middle of that area.
  void FitFrameInUsableArea();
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
  // Whether the window is as large as the display it is on.
  bool CoversDisplay() const;
  // Draws the kept frame into the window: all of it, or only the rows that changed since
  // the last time.
  void Render(bool whole);
  // Puts the kept frame through the palette in the surface's format, pointer included, and
  // notes which rows differ from what was composed before.
  void Compose();
  void DrawPointer(std::array<uint32_t, kScreenColumns>& row, int y) const;
  // Scales source rows `first` to `last` into the surface; gives the window rows written.
  SDL_Rect ScaleInto(SDL_Surface& surface, const Viewport& v, int first, int last);

  SDL_Window* window_ = nullptr;
  // What the window opened with and the size it was made at, and its size and place as a
  // window before the latest switch to the full screen.
  WindowSettings opened_;
  std::pair<int, int> opened_size_{kWindowWidth, kWindowHeight};
  WindowSettings before_full_screen_;
  // The display's usable area at the start, and the window's inner size as opened, until its
  // frame has been fitted in (or the window was resized or made full screen meanwhile).
  SDL_Rect usable_{};
  std::optional<WindowSize> frame_to_fit_;
  // The window has covered its display since the last switch to the full screen.
  bool full_screen_reached_ = false;
  // When it was last given up again by the window system (while still wanted), and how often
  // it was asked for again since the switch.
  std::optional<uint64_t> full_screen_slipped_at_;
  int full_screen_asked_again_ = 0;
  int drawable_width_ = kWindowWidth;
  int drawable_height_ = kWindowHeight;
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
  // That frame in the surface's pixel format, pointer included, and the rows of it that
  // changed at the latest Compose.
  std::array<uint32_t, kScreenPixels> composed_{};
  std::array<bool, kScreenRows> row_changed_{};
  bool window_behind_ = true;  // the window does not show all of composed_
  std::vector<SDL_Rect> changed_;  // the window rows sent at the latest frame
};

}  // namespace hexavarion
