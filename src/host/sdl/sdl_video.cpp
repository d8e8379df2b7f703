#include "host/sdl/sdl_video.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "host/sdl/display_scale.h"
#include "host/sdl/pointer_arrow.h"
#include "host/sdl/window_rows.h"
#include "host/sdl/window_system.h"

namespace hexavarion {

namespace {

// Driver units: two across each pixel column, one down each pixel row.
constexpr int kUnitsAcross = 640;
constexpr int kUnitsDown = 200;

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

WindowSize SdlVideo::OpeningSize(const std::optional<WindowSize>& asked, double scale, const WindowSize& room) {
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

std::unique_ptr<SdlVideo> SdlVideo::Open(const WindowSettings& settings, std::string& error) {
  const SDL_Rect usable = UsableArea(kOpeningDisplay);
  const WindowSize size = OpeningSize(settings.size, DisplayScale(kOpeningDisplay), WindowSize{usable.w, usable.h});
  if (settings.size && (size.width < settings.size->width || size.height < settings.size->height)) {
    std::cerr << "hexavarion: a " << settings.size->width << "x" << settings.size->height
              << " window does not fit the display's usable area of " << usable.w << "x" << usable.h
              << ": it opens as large as fits, 4:3\n";
  }
  const uint32_t flags = uint32_t{SDL_WINDOW_RESIZABLE} | (settings.fullscreen ? uint32_t{SDL_WINDOW_FULLSCREEN_DESKTOP} : 0u);
  const auto [x, y] = PlaceOnADisplay(settings.place, size.width);
  SDL_Window* window = SDL_CreateWindow("Hexavarion", x, y, size.width, size.height, flags);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kMinimumWidth, kMinimumHeight);
  // The window's own surface, drawn by the CPU: without a GPU (a VM, a remote desktop, Xvfb)
  // any OpenGL path runs on a software rasteriser at several times the CPU and memory for the
  // same frames, and a 320 x 200 picture needs nothing a GPU offers.
  if (!SDL_GetWindowSurface(window)) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    return nullptr;
  }
  std::unique_ptr<SdlVideo> video(new SdlVideo(window, settings, {size.width, size.height}, usable));
  video->frame_to_fit_ = size;
  video->FitFrameInUsableArea();
  return video;
}

SdlVideo::SdlVideo(SDL_Window* window, const WindowSettings& settings, std::pair<int, int> size, const SDL_Rect& usable)
    : window_(window), opened_(settings), opened_size_(size), before_full_screen_(settings), usable_(usable) {
  SDL_ShowCursor(SDL_DISABLE);
  WatchWindow(window_);
  MeasureDrawable();
  Render(true);
}

SdlVideo::~SdlVideo() {
  if (format_) SDL_FreeFormat(format_);
  // A window destroyed from outside is not destroyed again: the window system would answer
  // with an error about it at SDL's shutdown, when the watch is no longer there to hear it.
  if (WindowLost()) return;
  SDL_DestroyWindow(window_);
  SettleWindowSystem();
}

void SdlVideo::FitFrameInUsableArea() {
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

void SdlVideo::Present(const Frame& frame) {
  FitFrameInUsableArea();
  const bool graphics = frame.graphics && frame.palette && frame.pixels.size() >= pixels_.size();
  if (graphics) {
    std::copy_n(frame.pixels.begin(), pixels_.size(), pixels_.begin());
    palette_ = *frame.palette;
    pointer_ = frame.pointer;
  }
  const bool mode_changed = graphics != graphics_;
  graphics_ = graphics;
  Render(mode_changed);
}

void SdlVideo::Redraw() {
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
  MeasureDrawable();
  Render(true);
}

bool SdlVideo::Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool SdlVideo::CoversDisplay() const {
  SDL_Rect display{};
  const int index = SDL_GetWindowDisplayIndex(window_);
  if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) return false;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return width >= display.w && height >= display.h;
}

void SdlVideo::ToggleFullscreen() {
  // A full screen that was reached and then given up by the window system while SDL still
  // counts the window as full screen (Wine under some window managers hands the old size
  // back a moment later) is asked for again: the player sees a window, so Alt+Enter means
  // the full screen. A full screen that was never reached (no window manager to carry it
  // out) is left as usual, so that the second Alt+Enter restores the window.
  const bool slipped = Fullscreen() && full_screen_reached_ && !CoversDisplay();
  full_screen_reached_ = false;
  if (!Fullscreen()) before_full_screen_ = AsAWindow();
  full_screen_slipped_at_.reset();
  full_screen_asked_again_ = 0;
  if (slipped) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  // The window system may carry the switch out later (a window manager's answer comes as a
  // resize) or never (none to carry it out): the picture follows the size as it is now, and
  // again at each resize.
  Redraw();
}

WindowSettings SdlVideo::AsAWindow() const {
  WindowSettings window = opened_;
  const std::pair<int, int> size = DrawableSize();
  if (opened_.size || size != opened_size_) window.size = WindowSize{size.first, size.second};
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

WindowSettings SdlVideo::Left() const {
  WindowSettings left = Fullscreen() ? before_full_screen_ : AsAWindow();
  left.fullscreen = Fullscreen();
  return left;
}

std::vector<uint8_t> SdlVideo::PictureRgb() const {
  std::vector<uint8_t> rgb(pixels_.size() * 3, 0);
  if (!graphics_) return rgb;
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Rgb6& c = palette_[pixels_[i]];
    rgb[3 * i] = Widen6To8(c.red);
    rgb[3 * i + 1] = Widen6To8(c.green);
    rgb[3 * i + 2] = Widen6To8(c.blue);
  }
  return rgb;
}

void SdlVideo::Settle() {
  // Reached, then given up by the window system while SDL still counts the window as full
  // screen: Wine under openbox now and then applies the window manager's answers to the
  // window's earlier states after the new one, and the size goes back and forth a few times
  // in a tenth of a second, ending on either. Once it has been still for a while, the full
  // screen the player asked for is asked for again, a few times at most.
  constexpr uint64_t kStillMs = 250;
  constexpr int kAsksAgain = 3;
  if (!full_screen_slipped_at_ || SDL_GetTicks64() - *full_screen_slipped_at_ < kStillMs) return;
  full_screen_slipped_at_.reset();
  if (!Fullscreen() || CoversDisplay() || full_screen_asked_again_ >= kAsksAgain) return;
  ++full_screen_asked_again_;
  full_screen_reached_ = false;
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  Redraw();
}

void SdlVideo::Hide() {
  if (WindowLost()) return;
  SDL_HideWindow(window_);
  // The window system takes it off the screen now, not when SDL next talks to it.
  SettleWindowSystem();
}

void SdlVideo::MeasureDrawable() {
  const Sizes s = CurrentSizes();
  drawable_width_ = s.output_width;
  drawable_height_ = s.output_height;
  if (const std::optional<std::pair<int, int>> real = RealDrawableSize(window_)) {
    drawable_width_ = std::max(real->first, 1);
    drawable_height_ = std::max(real->second, 1);
  }
}

Viewport SdlVideo::PictureArea() const { return ViewportIn(drawable_width_, drawable_height_); }

void SdlVideo::Compose() {
  std::array<uint32_t, 256> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    const Rgb6& c = palette_[i];
    colours[i] = SDL_MapRGB(format_, Widen6To8(c.red), Widen6To8(c.green), Widen6To8(c.blue));
  }
  std::array<uint32_t, kScreenColumns> row{};
  for (int y = 0; y < kScreenRows; ++y) {
    const size_t first = static_cast<size_t>(y) * kScreenColumns;
    for (size_t x = 0; x < kScreenColumns; ++x) row[x] = colours[pixels_[first + x]];
    if (pointer_.visible) DrawPointer(row, y);
    const auto kept = composed_.begin() + static_cast<std::ptrdiff_t>(first);
    row_changed_[static_cast<size_t>(y)] = !std::equal(row.begin(), row.end(), kept);
    std::ranges::copy(row, kept);
  }
}

void SdlVideo::DrawPointer(std::array<uint32_t, kScreenColumns>& row, int y) const {
  const int arrow_row = y - pointer_.y;
  if (arrow_row < 0 || arrow_row >= static_cast<int>(kPointerArrow.size())) return;
  const uint32_t outline = SDL_MapRGB(format_, 0, 0, 0);
  const uint32_t body = SDL_MapRGB(format_, 255, 255, 255);
  const std::string_view cells = kPointerArrow[static_cast<size_t>(arrow_row)];
  const int left = pointer_.x / 2;
  for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
    const int x = left + column;
    if (x < 0 || x >= kScreenColumns || cells[static_cast<size_t>(column)] == ' ') continue;
    row[static_cast<size_t>(x)] = cells[static_cast<size_t>(column)] == 'X' ? outline : body;
  }
}

Viewport SdlVideo::ViewportIn(int width, int height) {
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

Viewport SdlVideo::CurrentViewport() const { return PictureArea(); }

SDL_Rect SdlVideo::ScaleInto(SDL_Surface& surface, const Viewport& v, int first, int last) {
  const int bytes_per_pixel = surface.format->BytesPerPixel;
  auto* origin = static_cast<uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(v.y) * surface.pitch +
                 static_cast<ptrdiff_t>(v.x) * bytes_per_pixel;
  std::pair<int, int> rows;
  if (bytes_per_pixel == 4) {
    rows = scaler_.ScaleRows(composed_, reinterpret_cast<uint32_t*>(origin), static_cast<size_t>(surface.pitch) / 4,
                             first, last);
  } else {
    staging_.resize(static_cast<size_t>(v.width) * static_cast<size_t>(v.height));
    rows = scaler_.ScaleRows(composed_, staging_.data(), static_cast<size_t>(v.width), first, last);
    ConvertRowsInto(surface, &staging_[static_cast<size_t>(rows.first) * static_cast<size_t>(v.width)], v.width,
                    rows.second - rows.first, origin + static_cast<ptrdiff_t>(rows.first) * surface.pitch);
  }
  return SDL_Rect{v.x, v.y + rows.first, v.width, rows.second - rows.first};
}

void SdlVideo::Render(bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  whole = whole || window_behind_;
  // A surface in a 32-bit format is composed in its format; any other through ARGB8888.
  const uint32_t composed_format =
      surface->format->BytesPerPixel == 4 ? surface->format->format : uint32_t{SDL_PIXELFORMAT_ARGB8888};
  if (!format_ || format_->format != composed_format) {
    if (format_) SDL_FreeFormat(format_);
    format_ = SDL_AllocFormat(composed_format);
    if (!format_) return;
    whole = true;
  }
  if (surface != surface_ || surface->w != surface_width_ || surface->h != surface_height_) {
    surface_ = surface;
    surface_width_ = surface->w;
    surface_height_ = surface->h;
    whole = true;
  }
  const uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
  if (!graphics_) {
    window_behind_ = true;
    SDL_FillRect(surface, nullptr, black);
    SDL_UpdateWindowSurface(window_);
    return;
  }
  // Laid out for the drawable as it really is, within the surface SDL made for the size it
  // believes in; the rest of the surface, if any, is never seen.
  const Viewport v = ViewportIn(std::min(drawable_width_, surface->w), std::min(drawable_height_, surface->h));
  scaler_.Resize(v.width, v.height);
  Compose();
  window_behind_ = true;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  changed_.clear();
  if (whole) {
    // The bars around the picture, then all of it.
    const std::array<SDL_Rect, 4> bars = {
        SDL_Rect{0, 0, surface->w, v.y},
        SDL_Rect{0, v.y + v.height, surface->w, surface->h - v.y - v.height},
        SDL_Rect{0, v.y, v.x, v.height},
        SDL_Rect{v.x + v.width, v.y, surface->w - v.x - v.width, v.height},
    };
    for (const SDL_Rect& bar : bars) {
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    }
    ScaleInto(*surface, v, 0, kScreenRows - 1);
  } else {
    // Each run of changed rows; runs a row or two apart are taken as one, as the window
    // rows between them mix both.
    for (int y = 0; y < kScreenRows;) {
      if (!row_changed_[static_cast<size_t>(y)]) {
        ++y;
        continue;
      }
      int last = y;
      for (int next = y + 1; next < kScreenRows && next <= last + 3; ++next) {
        if (row_changed_[static_cast<size_t>(next)]) last = next;
      }
      const SDL_Rect rect = ScaleInto(*surface, v, y, last);
      if (rect.h > 0) changed_.push_back(rect);
      y = last + 1;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  window_behind_ = false;
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!changed_.empty()) {
    UpdateWindowRows(window_, changed_);
  }
}

SdlVideo::Sizes SdlVideo::CurrentSizes() const {
  Sizes sizes;
  SDL_GetWindowSize(window_, &sizes.window_width, &sizes.window_height);
  SDL_GetWindowSizeInPixels(window_, &sizes.output_width, &sizes.output_height);
  // Where the window system's size differs from SDL's, SDL's is the one asked for; the
  // window and its pixels are then taken to be the same (X11 has no scaled desktops).
  if (drawable_width_ != sizes.output_width || drawable_height_ != sizes.output_height) {
    if (RealDrawableSize(window_)) {
      sizes.window_width = sizes.output_width = drawable_width_;
      sizes.window_height = sizes.output_height = drawable_height_;
    }
  }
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
  // The last row is the edge, where a mouse moved on down stops at the driver's 200.
  const int y = py >= v.height - 1 ? kUnitsDown
                                   : static_cast<int>(std::clamp<int64_t>(py * kUnitsDown / v.height, 0, kUnitsDown - 1));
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
