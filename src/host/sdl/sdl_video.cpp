#include "host/sdl/sdl_video.h"

#include <algorithm>

#include "host/sdl/pointer_arrow.h"
#include "host/sdl/window_rows.h"
#include "host/sdl/window_system.h"

namespace hexavarion {

namespace {

// Driver units: two across each pixel column, one down each pixel row.
constexpr int kUnitsAcross = 640;
constexpr int kUnitsDown = 200;

}  // namespace

std::unique_ptr<SdlVideo> SdlVideo::Open(const WindowSettings& settings, std::string& error) {
  std::unique_ptr<WindowPlacement> placement = WindowPlacement::Open(settings, error);
  if (!placement) return nullptr;
  // The window's own surface, drawn by the CPU: without a GPU (a VM, a remote desktop, Xvfb)
  // any OpenGL path runs on a software rasteriser at several times the CPU and memory for the
  // same frames, and a 320 x 200 picture needs nothing a GPU offers.
  if (!SDL_GetWindowSurface(placement->Window())) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlVideo> video(new SdlVideo(std::move(placement)));
  video->placement_->FitFrameInUsableArea();
  return video;
}

SdlVideo::SdlVideo(std::unique_ptr<WindowPlacement> placement)
    : placement_(std::move(placement)), window_(placement_->Window()) {
  SDL_ShowCursor(SDL_DISABLE);
  WatchWindow(window_);
  MeasureDrawable();
  Render(true);
}

SdlVideo::~SdlVideo() {
  if (format_) SDL_FreeFormat(format_);
}

void SdlVideo::Present(const Frame& frame) {
  placement_->FitFrameInUsableArea();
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
  placement_->Changed();
  MeasureDrawable();
  Render(true);
}

void SdlVideo::ToggleFullscreen() {
  placement_->ToggleFullscreen(DrawableSize());
  // The window system may carry the switch out later (a window manager's answer comes as a
  // resize) or never (none to carry it out): the picture follows the size as it is now, and
  // again at each resize.
  Redraw();
}

void SdlVideo::ShowPointer(bool shown) {
  if (shown == pointer_shown_) return;
  pointer_shown_ = shown;
  if (graphics_ && pointer_.visible) Render(false);
}

void SdlVideo::Settle() {
  if (placement_->Settle()) Redraw();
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
    if (pointer_.visible && pointer_shown_) DrawPointer(row, y);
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
