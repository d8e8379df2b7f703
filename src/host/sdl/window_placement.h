#pragma once
// Where the game's window stands and how large it is: opened at the size and the place the
// settings keep (the default size grown by the display's scale, a kept place only while a
// display is still there), its frame fitted into the display's usable area once the window
// system tells how large it is, never smaller than the smallest size, full screen and back,
// a full screen the window system gave up by itself asked for again, and the window as it
// was left, for the next start. The window's pictures are SdlVideo's.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/session/options.h"

namespace hexavarion {

class WindowPlacement {
 public:
  // 3 x 320 = 960 columns, 3 x 200 x 1.2 = 720 rows.
  static constexpr int kWindowWidth = 960;
  static constexpr int kWindowHeight = 720;
  // The smallest window the user can make: the picture at its own size, 4:3.
  static constexpr int kMinimumWidth = 320;
  static constexpr int kMinimumHeight = 240;

  // Opens the window; nothing (and the reason in `error`) when SDL cannot. A size asked for
  // that does not fit the display is said so in one line on standard error.
  static std::unique_ptr<WindowPlacement> Open(const WindowSettings& settings, std::string& error);
  // The inner size a window opens at: the size asked for (in pixels), or by default 960 x 720
  // grown by the display's scale (1440 x 1080 at 150 %); at least the smallest size; and where
  // that is wider or taller than `room` (the display's usable area, less the window's frame
  // when known) the largest 4:3 size that fits it.
  static WindowSize OpeningSize(const std::optional<WindowSize>& asked, double scale, const WindowSize& room);
  // Destroys the window, unless it was destroyed from outside.
  ~WindowPlacement();
  WindowPlacement(const WindowPlacement&) = delete;
  WindowPlacement& operator=(const WindowPlacement&) = delete;

  SDL_Window* Window() const { return window_; }

  // Once the window system says how large the window's frame is (on Windows at once, under
  // X11 when the window manager has framed it), a window whose frame would reach past the
  // usable area is made as large as fits with it, in the middle of that area. Called before
  // each frame is shown.
  void FitFrameInUsableArea();
  // The window was resized, exposed or made full screen: its frame fitted as above, a size
  // below the smallest undone (the smallest size is a hint the window manager may not hold),
  // and a full screen noted as reached, or as given up by the window system.
  void Changed();
  // Alt+Enter: to the full screen, or back to the window it was (`drawable` its size in
  // pixels as last laid out, kept as the window's size for the next start).
  void ToggleFullscreen(std::pair<int, int> drawable);
  // Called at each sync: a full screen the window system gave up by itself is asked for again
  // once the window's size has been still for a moment. True when it was asked for again.
  bool Settle();
  bool Fullscreen() const;
  // The window as it is now, for the next start: full screen or not, and the size and place
  // it has as a window (when on the full screen, those it had before). The size is none while
  // it is the default one it opened with, the place none where the window system does not
  // tell it.
  WindowSettings Left(std::pair<int, int> drawable) const;
  // Takes the window off the screen at once (the program has ended; what remains is closing
  // the sound).
  void Hide();

 private:
  WindowPlacement(SDL_Window* window, const WindowSettings& settings, const WindowSize& size, const SDL_Rect& usable);
  // The window's size and place while it is one (not on the full screen).
  WindowSettings AsAWindow(std::pair<int, int> drawable) const;
  // Whether the window is as large as the display it is on.
  bool CoversDisplay() const;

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
};

}  // namespace hexavarion
