#include "host/sdl/window_placement.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <string_view>

#include "host/sdl/display_scale.h"
#include "host/sdl/window_system.h"

namespace hexavarion {

namespace {

// Video drivers whose windows have places SDL can tell (Wayland keeps them from clients).
bool TellsWindowPlaces() {
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  return driver == "x11" || driver == "windows" || driver == "cocoa";
}

// A kept place, where its window's top edge still lies on a display; else the middle of the
// first display. A display may have been unplugged since, or the desktop made smaller.
std::pair<int, int> PlaceOnADisplay(const std::optional<WindowPlace>& place, int width) {
  const std::pair<int, int> middle{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
  if (!place || !TellsWindowPlaces()) return middle;
  const SDL_Point top{place->x + width / 2, place->y + 8};
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(display, &bounds) == 0 && SDL_PointInRect(&top, &bounds)) return {place->x, place->y};
  }
  return middle;
}

// The display a window opens on: SDL_WINDOWPOS_CENTERED puts it in the middle of the first.
constexpr int kOpeningDisplay = 0;

// The display's usable area: the display less its task bars and panels, as the window system
// says (SDL gives the whole display where it says nothing); no limit where even that is unknown.
SDL_Rect UsableArea(int display) {
  SDL_Rect area{};
  if (SDL_GetDisplayUsableBounds(display, &area) == 0 && area.w > 0 && area.h > 0) return area;
  return SDL_Rect{0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
}

}  // namespace

WindowSize WindowPlacement::OpeningSize(const std::optional<WindowSize>& asked, double scale, const WindowSize& room) {
  // Windows scales by 100 % and more; anything else is a display that cannot tell.
  if (!(scale >= 1.0)) scale = 1.0;
  WindowSize size = asked.value_or(WindowSize{static_cast<int>(std::lround(kWindowWidth * scale)),
                                              static_cast<int>(std::lround(kWindowHeight * scale))});
  size.width = std::max(size.width, kMinimumWidth);
  size.height = std::max(size.height, kMinimumHeight);
  if (size.width <= room.width && size.height <= room.height) return size;
  // A width of a multiple of 4, so the height is exactly three quarters of it.
  const auto width = static_cast<int>(std::min<int64_t>(room.width, int64_t{room.height} * 4 / 3) / 4 * 4);
  if (width < kMinimumWidth) return WindowSize{kMinimumWidth, kMinimumHeight};
  return WindowSize{width, width / 4 * 3};
}

std::unique_ptr<WindowPlacement> WindowPlacement::Open(const WindowSettings& settings, std::string& error) {
  const SDL_Rect usable = UsableArea(kOpeningDisplay);
  const WindowSize size = OpeningSize(settings.size, DisplayScale(kOpeningDisplay), WindowSize{usable.w, usable.h});
  if (settings.size && (size.width < settings.size->width || size.height < settings.size->height)) {
    std::cerr << "hexavarion: a " << settings.size->width << "x" << settings.size->height
              << " window does not fit the display's usable area of " << usable.w << "x" << usable.h
              << ": it opens as large as fits, 4:3\n";
  }
  uint32_t flags = uint32_t{SDL_WINDOW_RESIZABLE} | (settings.fullscreen ? uint32_t{SDL_WINDOW_FULLSCREEN_DESKTOP} : 0u);
#ifdef __EMSCRIPTEN__
  // A page's canvas has the screen's own pixels (three a CSS pixel on many a phone), so the
  // picture is scaled sharp into them rather than smoothed up by the browser.
  flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  const auto [x, y] = PlaceOnADisplay(settings.place, size.width);
  SDL_Window* window = SDL_CreateWindow("Hexavarion", x, y, size.width, size.height, flags);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kMinimumWidth, kMinimumHeight);
  return std::unique_ptr<WindowPlacement>(new WindowPlacement(window, settings, size, usable));
}

WindowPlacement::WindowPlacement(SDL_Window* window, const WindowSettings& settings, const WindowSize& size,
                                 const SDL_Rect& usable)
    : window_(window),
      opened_(settings),
      opened_size_(size.width, size.height),
      before_full_screen_(settings),
      usable_(usable),
      frame_to_fit_(size) {}

WindowPlacement::~WindowPlacement() {
  // A window destroyed from outside is not destroyed again: the window system would answer
  // with an error about it at SDL's shutdown, when the watch is no longer there to hear it.
  if (WindowLost()) return;
  SDL_DestroyWindow(window_);
  SettleWindowSystem();
}

void WindowPlacement::FitFrameInUsableArea() {
  if (!frame_to_fit_) return;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  // Resized or made full screen meanwhile, or on a window system that tells no frame: as it is.
  if (Fullscreen() || WindowSize{width, height} != *frame_to_fit_ ||
      SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
    frame_to_fit_.reset();
    return;
  }
  if (top == 0 && left == 0 && bottom == 0 && right == 0) return;  // not framed yet (or never)
  frame_to_fit_.reset();
  const WindowSize room{usable_.w - left - right, usable_.h - top - bottom};
  if (width <= room.width && height <= room.height) return;
  const WindowSize fitted = OpeningSize(WindowSize{width, height}, 1.0, room);
  SDL_SetWindowSize(window_, fitted.width, fitted.height);
  SDL_SetWindowPosition(window_, usable_.x + left + (room.width - fitted.width) / 2,
                        usable_.y + top + (room.height - fitted.height) / 2);
}

void WindowPlacement::Changed() {
  FitFrameInUsableArea();
  // The smallest size is a hint to the window manager; with none, nothing else holds it.
  if (!Fullscreen()) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width < kMinimumWidth || height < kMinimumHeight) {
      SDL_SetWindowSize(window_, std::max(width, kMinimumWidth), std::max(height, kMinimumHeight));
    }
  } else if (CoversDisplay()) {
    full_screen_reached_ = true;
    full_screen_slipped_at_.reset();
  } else if (full_screen_reached_) {
    full_screen_slipped_at_ = SDL_GetTicks64();
  }
}

bool WindowPlacement::Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool WindowPlacement::CoversDisplay() const {
  SDL_Rect display{};
  const int index = SDL_GetWindowDisplayIndex(window_);
  if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) return false;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return width >= display.w && height >= display.h;
}

void WindowPlacement::ToggleFullscreen(std::pair<int, int> drawable) {
  // A full screen that was reached and then given up by the window system while SDL still
  // counts the window as full screen (Wine under some window managers hands the old size
  // back a moment later) is asked for again: the player sees a window, so Alt+Enter means
  // the full screen. A full screen that was never reached (no window manager to carry it
  // out) is left as usual, so that the second Alt+Enter restores the window.
  const bool slipped = Fullscreen() && full_screen_reached_ && !CoversDisplay();
  full_screen_reached_ = false;
  if (!Fullscreen()) before_full_screen_ = AsAWindow(drawable);
  full_screen_slipped_at_.reset();
  full_screen_asked_again_ = 0;
  if (slipped) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

bool WindowPlacement::Settle() {
  // Reached, then given up by the window system while SDL still counts the window as full
  // screen: Wine under openbox now and then applies the window manager's answers to the
  // window's earlier states after the new one, and the size goes back and forth a few times
  // in a tenth of a second, ending on either. Once it has been still for a while, the full
  // screen the player asked for is asked for again, a few times at most.
  constexpr uint64_t kStillMs = 250;
  constexpr int kAsksAgain = 3;
  if (!full_screen_slipped_at_ || SDL_GetTicks64() - *full_screen_slipped_at_ < kStillMs) return false;
  full_screen_slipped_at_.reset();
  if (!Fullscreen() || CoversDisplay() || full_screen_asked_again_ >= kAsksAgain) return false;
  ++full_screen_asked_again_;
  full_screen_reached_ = false;
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  return true;
}

WindowSettings WindowPlacement::AsAWindow(std::pair<int, int> drawable) const {
  WindowSettings window = opened_;
  if (opened_.size || drawable != opened_size_) window.size = WindowSize{drawable.first, drawable.second};
  window.place.reset();
  if (TellsWindowPlaces()) {
    WindowPlace place;
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    // SDL tells where the window's inside is. A window made at a place on X11 has its frame
    // put there by the window manager, the inside further in by the frame's edges: the place
    // kept is the frame's, or each start would find the window lower down.
    int top = 0;
    int left = 0;
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11" &&
        SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
      place.x -= left;
      place.y -= top;
    }
    window.place = place;
  }
  return window;
}

WindowSettings WindowPlacement::Left(std::pair<int, int> drawable) const {
  WindowSettings left = Fullscreen() ? before_full_screen_ : AsAWindow(drawable);
  left.fullscreen = Fullscreen();
  return left;
}

void WindowPlacement::Hide() {
  if (WindowLost()) return;
  SDL_HideWindow(window_);
  // The window system takes it off the screen now, not when SDL next talks to it.
  SettleWindowSystem();
}

}  // namespace hexavarion
