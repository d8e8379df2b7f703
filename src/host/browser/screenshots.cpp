// The browser's screenshots: the picture and its file name handed to the page, which scales
// it on a canvas of its own and offers the PNG as a download (the browser packs it off the
// program's turn).
#include "host/sdl/screenshots.h"

#include <emscripten.h>

#include <ctime>

#include "host/session/screenshot.h"
#include "machine/memory.h"

namespace hexavarion {
namespace {

// clang-format off
EM_JS(void, HandPageScreenshot, (const uint8_t* rgb, int width, int height, const char* name), {
  if (Module['onScreenshot']) Module['onScreenshot'](HEAPU8.slice(rgb, rgb + width * height * 3), width, height, UTF8ToString(name));
});
// clang-format on

class BrowserScreenshots : public Screenshots {
 public:
  void Take(std::vector<uint8_t> picture_rgb) override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    HandPageScreenshot(picture_rgb.data(), kScreenColumns, kScreenRows, ScreenshotName(local, 1).c_str());
  }
};

}  // namespace

std::unique_ptr<Screenshots> Screenshots::Open() { return std::make_unique<BrowserScreenshots>(); }

}  // namespace hexavarion
