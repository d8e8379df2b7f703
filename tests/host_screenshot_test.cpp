// F12 on the real host (SDL's dummy driver): the picture shown, pins shaped by the colour
// marks, saved as a PNG of 1600 x 1200 off the game's thread, the key kept from the game; and
// a folder that cannot be made told of in one line.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "host/sdl/sdl_host.h"
#include "host/session/screenshot.h"
#include "match/board_geometry.h"
#include "replay.h"
#include "temp_folder.h"

namespace hexavarion {
namespace {

using testing::GoodSetting;
using testing::Replay;

// The title menu as the script host was shown it, with the pins of a guess drawn over it (in
// the board's colours) so that the marks have pins to shape.
RecordedFrame TitleWithPins() {
  Replay replay(GoodSetting());
  RecordedFrame frame;
  replay.WaitForMenu().Wait(100ms).Probe([&](Machine&) { frame = replay.Host().LastFrame(); }).Close();
  replay.Run();
  frame.palette[board::kRightPlacePin] = {63, 8, 6};
  frame.palette[board::kWrongPlacePin] = {60, 60, 63};
  for (int pin = 1; pin <= 4; ++pin) {
    const board::Box box = board::PinBox(1, pin);
    for (int y = box.y1; y <= box.y2; ++y) {
      for (int x = box.x1; x <= box.x2; ++x) {
        frame.pixels[static_cast<size_t>(y) * 320 + static_cast<size_t>(x)] = static_cast<uint8_t>(board::PinColour(pin <= 2 ? 1 : 2));
      }
    }
  }
  return frame;
}

PinMarks GamePins() {
  PinMarks pins{.boxes = {}, .right_place = board::kRightPlacePin, .wrong_place = board::kWrongPlacePin, .hole = 0};
  for (int pin = 1; pin <= 4; ++pin) pins.boxes.push_back({board::Pin(1, pin).x, board::Pin(1, pin).y});
  return pins;
}

// The pixels of a PNG file as 8-bit RGB, undoing the filters the game's writer uses.
struct Decoded {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgb;
};

uint32_t BigEndian(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

Decoded DecodePng(const std::vector<uint8_t>& png) {
  Decoded decoded;
  std::vector<uint8_t> compressed;
  for (size_t at = 8; at + 8 <= png.size();) {
    const uint32_t length = BigEndian(png, at);
    const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const size_t data = at + 8;
    if (type == "IHDR") {
      decoded.width = BigEndian(png, data);
      decoded.height = BigEndian(png, data + 4);
      EXPECT_EQ(png[data + 9], 2) << "RGB";
    } else if (type == "IDAT") {
      compressed.insert(compressed.end(), png.begin() + static_cast<std::ptrdiff_t>(data),
                        png.begin() + static_cast<std::ptrdiff_t>(data + length));
    }
    at = data + length + 4;
  }
  const size_t row = static_cast<size_t>(decoded.width) * 3;
  std::vector<uint8_t> raw(decoded.height * (row + 1));
  uLongf size = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &size, compressed.data(), compressed.size()), Z_OK);
  EXPECT_EQ(size, raw.size());
  decoded.rgb.resize(decoded.height * row);
  for (size_t y = 0; y < decoded.height; ++y) {
    const uint8_t filter = raw[y * (row + 1)];
    for (size_t i = 0; i < row; ++i) {
      const uint8_t value = raw[y * (row + 1) + 1 + i];
      const uint8_t left = i >= 3 ? decoded.rgb[y * row + i - 3] : 0;
      const uint8_t up = y > 0 ? decoded.rgb[(y - 1) * row + i] : 0;
      EXPECT_LE(filter, 2) << "row " << y;
      decoded.rgb[y * row + i] = static_cast<uint8_t>(value + (filter == 1 ? left : filter == 2 ? up : 0));
    }
  }
  return decoded;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DummyHost : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("XDG_PICTURES_DIR", pictures_.Path().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("XDG_PICTURES_DIR");
  }
  static std::unique_ptr<SdlHost> OpenHost() {
    Options options;
    options.audio = false;
    std::string error;
    std::unique_ptr<SdlHost> host = SdlHost::Open(options, WindowSettings{}, error);
    EXPECT_TRUE(host) << error;
    return host;
  }
  static void Show(SdlHost& host, RecordedFrame& frame) {
    host.Present(Frame{.graphics = true, .pixels = frame.pixels, .palette = &frame.palette, .pointer = frame.pointer});
  }
  static void PressF12(SdlHost& host, Machine& machine) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_F12;
    event.key.keysym.sym = SDLK_F12;
    SDL_PushEvent(&event);
    host.Sync(machine);
  }
  TempFolder pictures_{"hexavarion-screenshots"};
};

TEST_F(DummyHost, F12SavesThePictureShownAsAPngOfWholeMultiplesAndTheGameNeverSeesTheKey) {
  RecordedFrame frame = TitleWithPins();
  ASSERT_TRUE(frame.pointer.visible);
  std::unique_ptr<SdlHost> host = OpenHost();
  ASSERT_TRUE(host);
  // Without marks the host shows the game's frame as it is.
  Show(*host, frame);
  EXPECT_EQ(host->Video().PictureRgb(), FrameRgb(frame));
  host->ShapePinsOf(GamePins());
  Show(*host, frame);
  ::testing::internal::CaptureStderr();
  {
    Machine machine(*host, MachineOptions{});
    PressF12(*host, machine);
    EXPECT_FALSE(machine.ReadKeyboard());
  }
  host.reset();  // waits for the file
  const std::string said = ::testing::internal::GetCapturedStderr();

  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(pictures_ / "Hexavarion")) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(said, "hexavarion: screenshot saved: " + files[0].string() + "\n");
  EXPECT_TRUE(files[0].filename().string().starts_with("hexavarion-20")) << files[0];
  const Decoded png = DecodePng(ReadBytes(files[0]));
  ASSERT_EQ(png.width, 1600u);
  ASSERT_EQ(png.height, 1200u);
  // Each of the frame's pixels a block 5 wide and 6 tall, the pins shaped, the pointer not there.
  RecordedFrame shaped = frame;
  ShapePins(shaped.pixels, GamePins());
  const std::vector<uint8_t> expected = FrameRgb(shaped);
  EXPECT_NE(expected, FrameRgb(frame));
  int wrong = 0;
  for (size_t y = 0; y < 1200; ++y) {
    for (size_t x = 0; x < 1600; ++x) {
      for (size_t c = 0; c < 3; ++c) {
        if (png.rgb[(y * 1600 + x) * 3 + c] != expected[((y / 6) * 320 + x / 5) * 3 + c]) ++wrong;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(DummyHost, AScreenshotThatCannotBeSavedIsToldOfInOneLineAndTheGameGoesOn) {
  pictures_.Write("not-a-folder", "");
  setenv("XDG_PICTURES_DIR", (pictures_ / "not-a-folder").c_str(), 1);
  RecordedFrame frame = TitleWithPins();
  std::unique_ptr<SdlHost> host = OpenHost();
  ASSERT_TRUE(host);
  Show(*host, frame);
  ::testing::internal::CaptureStderr();
  {
    Machine machine(*host, MachineOptions{});
    PressF12(*host, machine);
  }
  host.reset();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(said.starts_with("hexavarion: the screenshot could not be saved in " + (pictures_ / "not-a-folder" / "Hexavarion").string() + ": "))
      << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST(ScreenshotNames, TheDateAndTimeAndACountWithinTheSameSecond) {
  std::tm at{};
  at.tm_year = 2026 - 1900;
  at.tm_mon = 11;
  at.tm_mday = 21;
  at.tm_hour = 9;
  at.tm_min = 5;
  at.tm_sec = 3;
  EXPECT_EQ(ScreenshotName(at, 1), "hexavarion-2026-12-21-09-05-03.png");
  EXPECT_EQ(ScreenshotName(at, 2), "hexavarion-2026-12-21-09-05-03-2.png");
  const TempFolder folder("hexavarion-names");
  const std::vector<uint8_t> png{1, 2, 3};
  EXPECT_EQ(SaveScreenshot(folder, png, at), "screenshot saved: " + (folder / "hexavarion-2026-12-21-09-05-03.png").string());
  EXPECT_EQ(SaveScreenshot(folder, png, at), "screenshot saved: " + (folder / "hexavarion-2026-12-21-09-05-03-2.png").string());
  EXPECT_EQ(ReadBytes(folder / "hexavarion-2026-12-21-09-05-03.png"), png);
}

}  // namespace
}  // namespace hexavarion
