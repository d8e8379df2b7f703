// The window as SDL makes it, on SDL's dummy driver: the start settings, the smallest
// size, and where the mouse's driver units fall, up to the edges the driver's range allows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "host/sdl/sdl_video.h"

namespace hexavarion {
namespace {

class DummyWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEODRIVER");
  }

  static std::unique_ptr<SdlVideo> Open(const WindowSettings& settings) {
    std::string error;
    std::unique_ptr<SdlVideo> video = SdlVideo::Open(settings, error);
    EXPECT_TRUE(video) << error;
    return video;
  }
};

TEST_F(DummyWindow, OpensAsTheSettingsSayButNeverBelowTheSmallestSize) {
  struct Case {
    WindowSettings settings;
    int width;
    int height;
  };
  for (const Case& c : {Case{{}, 960, 720}, Case{{WindowSize{640, 480}}, 640, 480}, Case{{WindowSize{150, 100}}, 320, 240},
                        Case{{WindowSize{1000, 200}}, 1000, 240}}) {
    const std::unique_ptr<SdlVideo> video = Open(c.settings);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->DrawableSize(), std::make_pair(c.width, c.height));
    EXPECT_FALSE(video->Fullscreen());
  }
  const std::unique_ptr<SdlVideo> full = Open({.size = std::nullopt, .fullscreen = true});
  ASSERT_TRUE(full);
  EXPECT_TRUE(full->Fullscreen());
  full->ToggleFullscreen();
  EXPECT_FALSE(full->Fullscreen());
}

// The default follows the display's scale; a size asked for is in pixels; either is made the
// largest 4:3 size that fits when the display's usable area is too small for it.
TEST(OpeningSize, TheDefaultFollowsTheScaleAndNothingOpensLargerThanTheUsableArea) {
  struct Case {
    const char* name;
    std::optional<WindowSize> asked;
    double scale;
    WindowSize room;
    WindowSize opens;
  };
  const WindowSize large{7680, 4320};
  for (const Case& c : {
           Case{"100 %", std::nullopt, 1.0, large, {960, 720}},
           Case{"125 %", std::nullopt, 1.25, large, {1200, 900}},
           Case{"150 %", std::nullopt, 1.5, large, {1440, 1080}},
           Case{"200 %", std::nullopt, 2.0, large, {1920, 1440}},
           Case{"200 % on a laptop's 1920 x 1032 work area", std::nullopt, 2.0, {1920, 1032}, {1376, 1032}},
           Case{"a scale that cannot be told", std::nullopt, 0.0, large, {960, 720}},
           Case{"an asked size stays in pixels", WindowSize{640, 480}, 2.0, large, {640, 480}},
           Case{"an asked size below the smallest", WindowSize{150, 100}, 1.0, large, {320, 240}},
           Case{"an asked size larger than the area", WindowSize{16000, 12000}, 1.0, {1280, 1024}, {1280, 960}},
           Case{"an asked size only too tall", WindowSize{1000, 2000}, 1.0, {1280, 1024}, {1280, 960}},
           Case{"an area left by a frame", WindowSize{1280, 960}, 1.0, {1278, 1001}, {1276, 957}},
           Case{"an area smaller than the smallest window", std::nullopt, 1.0, {300, 200}, {320, 240}},
       }) {
    EXPECT_EQ(WindowPlacement::OpeningSize(c.asked, c.scale, c.room), c.opens) << c.name;
  }
}

TEST_F(DummyWindow, AWindowTooLargeForTheDisplayOpensAsLargeAsFitsAndSaysSo) {
  SDL_SetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS, "0,0,1280,1024");
  ::testing::internal::CaptureStderr();
  const std::unique_ptr<SdlVideo> video = Open({WindowSize{16000, 12000}});
  const std::string said = ::testing::internal::GetCapturedStderr();
  SDL_SetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS, nullptr);
  ASSERT_TRUE(video);
  EXPECT_EQ(video->DrawableSize(), std::make_pair(1280, 960));
  EXPECT_EQ(said,
            "hexavarion: a 16000x12000 window does not fit the display's usable area of 1280x1024: it opens as large "
            "as fits, 4:3\n");
  // The default that does not fit says nothing: it is the default.
  ::testing::internal::CaptureStderr();
  SDL_SetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS, "0,0,800,600");
  const std::unique_ptr<SdlVideo> small = Open({});
  SDL_SetHint(SDL_HINT_DISPLAY_USABLE_BOUNDS, nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(small);
  EXPECT_EQ(small->DrawableSize(), std::make_pair(800, 600));
}

TEST_F(DummyWindow, AResizeBelowTheSmallestSizeIsUndoneAndThePictureFollowsTheSize) {
  const std::unique_ptr<SdlVideo> video = Open({});
  ASSERT_TRUE(video);
  SDL_SetWindowSize(video->Window(), 150, 100);
  video->Redraw();  // as at the resize event
  EXPECT_EQ(video->DrawableSize(), std::make_pair(320, 240));
  SDL_SetWindowSize(video->Window(), 1280, 720);
  video->Redraw();
  const Viewport v = video->PictureArea();  // 4:3, pillarboxed in the middle
  EXPECT_EQ(v.width, 960);
  EXPECT_EQ(v.height, 720);
  EXPECT_EQ(v.x, 160);
  EXPECT_EQ(v.y, 0);
}

// The driver confines the pointer to x 0..638, y 0..200: the picture's right edge must give
// at least 638 and its bottom edge 200, in a window of any shape.
TEST_F(DummyWindow, ThePicturesEdgesReachTheEndsOfTheDriversRange) {
  const std::unique_ptr<SdlVideo> video = Open({});
  ASSERT_TRUE(video);
  struct Case {
    int width, height;  // the window
    int x, y;           // a window position
    std::pair<int, int> units;
  };
  for (const Case& c : {
           Case{960, 720, 0, 0, {0, 0}},
           Case{960, 720, 959, 719, {639, 200}},   // the bottom right corner
           Case{960, 720, 480, 718, {320, 199}},   // the row above the edge
           Case{960, 720, 480, 800, {320, 200}},   // below the window (a drag)
           Case{960, 720, -5, -5, {0, 0}},
           Case{1280, 720, 150, 719, {0, 200}},    // in the bar left of the picture
           Case{1280, 720, 1130, 360, {639, 100}}, // in the bar right of it
           Case{320, 240, 319, 239, {638, 200}},   // the smallest window: two units a pixel
       }) {
    SDL_SetWindowSize(video->Window(), c.width, c.height);
    video->Redraw();
    EXPECT_EQ(video->DriverUnitsAt(c.x, c.y), c.units) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
  }
  // And back: every unit's window position gives that unit.
  SDL_SetWindowSize(video->Window(), 960, 720);
  video->Redraw();
  for (int16_t y : {0, 100, 199}) {
    for (int16_t x : {0, 1, 320, 638, 639}) {
      const auto [wx, wy] = video->WindowPositionOf(x, y);
      EXPECT_EQ(video->DriverUnitsAt(wx, wy), std::make_pair(int{x}, int{y})) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace hexavarion
