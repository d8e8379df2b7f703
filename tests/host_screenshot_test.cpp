// F12 on the real host (SDL's dummy driver): the picture shown, pins shaped by the colour
// marks, saved as a PNG of 1600 x 1200 off the game's thread, the key kept from the game; and
// a folder that cannot be made told of in one line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "host/game/hosted_game.h"
#include "host/sdl/sdl_host.h"
#include "host/session/screenshot.h"
#include "host/session/whole_files.h"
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
  // What the host says of one F12 over the title, once the file is saved or given up.
  static std::string SaidAtF12() {
    RecordedFrame frame = TitleWithPins();
    std::unique_ptr<SdlHost> host = OpenHost();
    if (!host) return {};
    Show(*host, frame);
    ::testing::internal::CaptureStderr();
    {
      Machine machine(*host, MachineOptions{});
      PressF12(*host, machine);
    }
    host.reset();  // waits for the file
    return ::testing::internal::GetCapturedStderr();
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
  const std::string said = SaidAtF12();
  EXPECT_TRUE(said.starts_with("hexavarion: the screenshot could not be saved in " + (pictures_ / "not-a-folder" / "Hexavarion").string() + ": "))
      << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// What a user-dirs.dirs that is no regular file would do to the writer (a named pipe: block it
// for ever, and the program's end waits for it; /dev/zero: fill the memory) is not done: the
// file is left aside in one line, and the screenshot goes where it would without it.
TEST_F(DummyHost, AFoldersFileThatIsNoRegularFileIsLeftAsideAndTheScreenshotSaved) {
  const TempFolder config("hexavarion-config");
  setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  for (const bool pipe : {true, false}) {
    const std::filesystem::path folders = config / "user-dirs.dirs";
    std::filesystem::remove(folders);
    if (pipe) {
      ASSERT_EQ(mkfifo(folders.c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink("/dev/zero", folders);
    }
    const std::string said = SaidAtF12();
    const std::string kind = pipe ? "a named pipe" : "a device";
    EXPECT_TRUE(said.starts_with("hexavarion: the folders file " + folders.string() + " is not a regular file but " + kind +
                                 "; left aside\nhexavarion: screenshot saved: " + (pictures_ / "Hexavarion").string()))
        << said;
  }
  unsetenv("XDG_CONFIG_HOME");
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
  // A name held by a symlink, even one to nothing, is not free: the screenshot is not written
  // through it, somewhere else.
  std::filesystem::create_symlink(folder / "elsewhere.png", folder / "hexavarion-2026-12-21-09-05-03-3.png");
  EXPECT_EQ(SaveScreenshot(folder, png, at), "screenshot saved: " + (folder / "hexavarion-2026-12-21-09-05-03-4.png").string());
  EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere.png"));
}

std::tm SomeSecond() {
  std::tm at{};
  at.tm_year = 2026 - 1900;
  at.tm_mday = 1;
  return at;
}

// Two copies of the game with one Pictures folder, F12 held in both (each saves 150 within the
// same second): each file is one copy's whole picture, under a name of its own.
TEST(ScreenshotNames, TwoCopiesSavingIntoOneFolderNeverTakeOneName) {
  const TempFolder folder("hexavarion-names");
  constexpr int kShots = 150;
  const TempFolder said("hexavarion-said");
  std::vector<pid_t> copies;
  for (const char copy : {'a', 'b'}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::ofstream lines(said / std::string(1, copy));
      for (int shot = 0; shot < kShots; ++shot) {
        lines << SaveScreenshot(folder, std::vector<uint8_t>(1000, static_cast<uint8_t>(copy)), SomeSecond()) << '\n';
      }
      lines.close();
      _exit(lines ? 0 : 1);
    }
    copies.push_back(child);
  }
  for (const pid_t child : copies) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> names;
  for (const char copy : {'a', 'b'}) {
    std::ifstream lines(said / std::string(1, copy));
    for (std::string line; std::getline(lines, line);) {
      ASSERT_TRUE(line.starts_with("screenshot saved: ")) << line;
      const std::string file = line.substr(18);
      EXPECT_TRUE(names.insert(file).second) << "both saved " << file;
      EXPECT_TRUE(ReadBytes(file) == std::vector<uint8_t>(1000, static_cast<uint8_t>(copy)))
          << file << " is not copy " << copy << "'s whole picture";
    }
  }
  EXPECT_EQ(names.size(), size_t{2 * kShots});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2 * kShots);
}

// A copy killed while it saves leaves no picture cut short under a screenshot's name: what it
// leaves is a file beside them, which a later save removes once it is old.
TEST(ScreenshotNames, ASaveKilledHalfWayLeavesNoPictureCutShort) {
  const TempFolder folder("hexavarion-names");
  const std::vector<uint8_t> large(16 << 20, 0x5A);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SaveScreenshot(folder, large, SomeSecond());
    _exit(0);
  }
  // Killed as soon as the save has begun: once something is in the folder.
  int status = 0;
  pid_t ended = 0;
  while (std::filesystem::is_empty(folder.Path()) && (ended = waitpid(child, &status, WNOHANG)) == 0) {
  }
  if (ended == 0) {
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, &status, 0), child);
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".png") {
      EXPECT_EQ(entry.file_size(), large.size()) << entry.path() << " is a picture cut short";
    } else {
      std::filesystem::last_write_time(entry.path(), std::filesystem::file_time_type::clock::now() - kLeftoverAge * 2);
    }
  }
  const std::vector<uint8_t> png{1, 2, 3};
  ASSERT_TRUE(SaveScreenshot(folder, png, SomeSecond()).starts_with("screenshot saved: "));
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().extension(), ".png") << entry.path() << " was left behind";
  }
}

}  // namespace
}  // namespace hexavarion
