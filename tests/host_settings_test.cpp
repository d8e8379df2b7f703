// The settings kept between runs: the file read back as written, files that are not
// understood, cannot be read or cannot be written, what the command line decides, and where
// the XDG conventions put the settings and the screenshots.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "host/session/settings.h"
#include "host/session/xdg_folders.h"
#include "temp_folder.h"

namespace hexavarion {
namespace {

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Settings, ReadBackAsWrittenWholeIntoAFolderMadeForThem) {
  const TempFolder home("hexavarion-settings");
  const std::filesystem::path file = home / "config" / "hexavarion" / "settings.conf";
  for (const Settings& settings : {Settings{true, WindowSize{1280, 960}, WindowPlace{-40, 25}, true},
                                   Settings{false, std::nullopt, std::nullopt, false}, Settings{}}) {
    ASSERT_EQ(WriteSettingsFile(file, settings), std::nullopt);
    const ReadSettings read = ReadSettingsFile(file);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.settings, settings) << ReadText(file);
  }
  // The new file took the old one's place: nothing else is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
  EXPECT_EQ(SettingsText(Settings{true, WindowSize{1280, 960}, WindowPlace{-40, 25}, false}),
            "# Hexavarion's settings, written as the game ends and read as it starts.\n"
            "fullscreen=yes\nwindow-size=1280x960\nwindow-place=-40,25\ncolour-marks=no\n");
  // None yet: nothing to tell.
  EXPECT_EQ(ReadSettingsFile(home / "none" / "settings.conf").problem, "");
}

TEST(Settings, AFileNotUnderstoodIsLeftAsideWithOneLineNamingIt) {
  std::string error;
  const auto parsed = ParseSettings("# notes\r\n\n  fullscreen = yes \r\nlater-setting=whatever\nwindow-size=640x480\n", error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(parsed->fullscreen, true);
  EXPECT_EQ(parsed->window_size, (WindowSize{640, 480}));

  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"\x89PNG\r\n\x1a\n", "line 1: '\x89PNG' is not name=value"},
      {"fullscreen=yes\nfullscreen=perhaps\n", "line 2: bad value 'perhaps' for fullscreen"},
      {"colour-marks=1\n", "line 1: bad value '1' for colour-marks"},
      {"window-size=0x480\n", "line 1: bad value '0x480' for window-size"},
      {"window-place=10\n", "line 1: bad value '10' for window-place"},
      {"window-place=10,99999999\n", "line 1: bad value '10,99999999' for window-place"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ParseSettings(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  const TempFolder folder("hexavarion-settings");
  folder.Write("settings.conf", "window-size=huge\n");
  const ReadSettings read = ReadSettingsFile(folder / "settings.conf");
  EXPECT_EQ(read.settings, Settings{});
  EXPECT_EQ(read.problem, "the settings file " + (folder / "settings.conf").string() +
                              " is not understood (line 1: bad value 'huge' for window-size); the game starts without the "
                              "kept settings");
}

TEST(Settings, AFileThatCannotBeReadOrWrittenIsToldOfAndNothingElseHappens) {
  const TempFolder folder("hexavarion-settings");
  // A folder where the file should be: it can be neither read nor replaced.
  std::filesystem::create_directories(folder / "settings.conf" / "inside");
  const ReadSettings read = ReadSettingsFile(folder / "settings.conf");
  EXPECT_EQ(read.settings, Settings{});
  EXPECT_EQ(read.problem, "the settings file " + (folder / "settings.conf").string() +
                              " cannot be read; the game starts without the kept settings");
  std::optional<std::string> problem = WriteSettingsFile(folder / "settings.conf", Settings{true, std::nullopt, std::nullopt, std::nullopt});
  ASSERT_TRUE(problem);
  EXPECT_TRUE(problem->starts_with("the settings cannot be written to " + (folder / "settings.conf").string() + ": "))
      << *problem;
  // A file where the folder should be (root may write anywhere, but not into a file).
  folder.Write("config", "");
  problem = WriteSettingsFile(folder / "config" / "hexavarion" / "settings.conf", Settings{true, std::nullopt, std::nullopt, std::nullopt});
  ASSERT_TRUE(problem);
  EXPECT_TRUE(problem->starts_with("the settings cannot be written to " + (folder / "config" / "hexavarion" / "settings.conf").string()));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2) << "no new file is left behind";
}

TEST(Settings, TheCommandLineDecidesForTheRunAndTheKeptOnesElsewhere) {
  const Settings kept{true, WindowSize{800, 600}, WindowPlace{10, 20}, true};
  const struct {
    const char* what;
    Options options;
    Settings kept;
    StartingSettings start;
  } cases[] = {
      {"nothing anywhere: the defaults", {}, {}, {WindowSettings{std::nullopt, std::nullopt, false}, false}},
      {"the kept ones", {}, kept, {WindowSettings{WindowSize{800, 600}, WindowPlace{10, 20}, true}, true}},
      {"--window, --window-size and --no-colour-marks over them",
       [] {
         Options o;
         o.fullscreen = false;
         o.window_size = WindowSize{640, 480};
         o.colour_marks = false;
         return o;
       }(),
       kept,
       {WindowSettings{WindowSize{640, 480}, WindowPlace{10, 20}, false}, false}},
      {"--fullscreen and --colour-marks",
       [] {
         Options o;
         o.fullscreen = true;
         o.colour_marks = true;
         return o;
       }(),
       {},
       {WindowSettings{std::nullopt, std::nullopt, true}, true}},
  };
  for (const auto& c : cases) {
    const StartingSettings start = Merge(c.options, c.kept);
    EXPECT_EQ(start.window, c.start.window) << c.what;
    EXPECT_EQ(start.colour_marks, c.start.colour_marks) << c.what;
  }
}

TEST(XdgFolders, TheSettingsInTheConfigHomeAndTheScreenshotsInThePictures) {
  using Environment = std::map<std::string, std::string>;
  auto lookup = [](const Environment& environment) -> EnvironmentLookup {
    return [environment](std::string_view name) -> std::optional<std::string> {
      const auto found = environment.find(std::string(name));
      if (found == environment.end()) return std::nullopt;
      return found->second;
    };
  };
  using Path = std::optional<std::filesystem::path>;
  EXPECT_EQ(XdgSettingsFolder(lookup({{"HOME", "/home/a"}})), Path("/home/a/.config/hexavarion"));
  EXPECT_EQ(XdgSettingsFolder(lookup({{"HOME", "/home/a"}, {"XDG_CONFIG_HOME", "/cfg"}})), Path("/cfg/hexavarion"));
  EXPECT_EQ(XdgSettingsFolder(lookup({{"HOME", "/home/a"}, {"XDG_CONFIG_HOME", "relative"}})),
            Path("/home/a/.config/hexavarion"));
  EXPECT_EQ(XdgSettingsFolder(lookup({})), std::nullopt);
  EXPECT_EQ(XdgUserDirsFile(lookup({{"HOME", "/home/a"}})), Path("/home/a/.config/user-dirs.dirs"));

  const Environment home{{"HOME", "/home/a"}};
  EXPECT_EQ(XdgPicturesFolder(lookup(home), ""), Path("/home/a/Pictures/Hexavarion"));
  EXPECT_EQ(XdgPicturesFolder(lookup({{"HOME", "/home/a"}, {"XDG_PICTURES_DIR", "/shots"}}), "XDG_PICTURES_DIR=\"/x\""),
            Path("/shots/Hexavarion"));
  const std::string user_dirs = "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(XdgPicturesFolder(lookup(home), user_dirs), Path("/home/a/Bilder/Hexavarion"));
  EXPECT_EQ(XdgPicturesFolder(lookup(home), "XDG_PICTURES_DIR=\"/srv/pictures\"\n"), Path("/srv/pictures/Hexavarion"));
  EXPECT_EQ(XdgPicturesFolder(lookup({}), user_dirs), std::nullopt);
}

}  // namespace
}  // namespace hexavarion
