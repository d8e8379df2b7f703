// The settings kept between runs: the file read back as written, files that are not
// understood, cannot be read or cannot be written, what the command line decides, and where
// the XDG conventions put the settings and the screenshots.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>

#include "bytes_read.h"
#include "host/session/file_system.h"
#include "host/session/settings.h"
#include "host/session/whole_files.h"
#include "host/session/xdg_folders.h"
#include "machine/files.h"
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
      // What is quoted from the file is shown escaped: a byte that is no UTF-8, a terminal's
      // clear screen.
      {"\x89PNG\r\n\x1a\n", "line 1: '\\x89PNG' is not name=value"},
      {"window-size=\x1b[2J\x1b[H\n", "line 1: bad value '\\x1b[2J\\x1b[H' for window-size"},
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
  // A long line is cut in what is said of it.
  EXPECT_FALSE(ParseSettings(std::string(10000, 'x'), error));
  EXPECT_EQ(error, "line 1: '" + std::string(kShownCharacters / 2, 'x') + "..." + std::string(kShownCharacters / 2, 'x') +
                       "' is not name=value");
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
                              " is not a regular file but a folder; the game starts without the kept settings");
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

// A named pipe would block the reader until something writes into it, /dev/zero never end,
// and a file of a gigabyte take seconds and gigabytes: each is left aside at once, in one line.
TEST(Settings, AFileIsReadOnlyWhenItIsARegularFileOfAFewKilobytes) {
  const TempFolder folder("hexavarion-settings");
  ASSERT_EQ(mkfifo((folder / "pipe.conf").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder / "zero.conf");
  folder.Write("large.conf", "fullscreen=yes\n");
  std::filesystem::resize_file(folder / "large.conf", uintmax_t{256} << 20);
  folder.Write("kept.conf", "fullscreen=yes\n");
  std::filesystem::create_symlink("kept.conf", folder / "linked.conf");
  const struct {
    const char* name;
    std::string problem;
  } cases[] = {
      {"pipe.conf", "is not a regular file but a named pipe"},
      {"zero.conf", "is not a regular file but a device"},
      {"large.conf", "is larger than 16 KB"},
      {"linked.conf", ""},
  };
  for (const auto& c : cases) {
    const uint64_t before = BytesReadSoFar();
    const ReadSettings read = ReadSettingsFile(folder / c.name);
    EXPECT_LT(BytesReadSoFar() - before, uint64_t{64} << 10) << c.name;
    if (c.problem.empty()) {
      EXPECT_EQ(read.problem, "") << c.name;
      EXPECT_EQ(read.settings.fullscreen, true) << c.name;
      continue;
    }
    EXPECT_EQ(read.problem, "the settings file " + (folder / c.name).string() + " " + c.problem +
                                "; the game starts without the kept settings");
  }
}

// A reader that opened the file before the write still reads the old file whole: the new one
// took its place in one step, it was not written into it.
TEST(Settings, TheWriteReplacesTheFileInOneStep) {
  const TempFolder folder("hexavarion-settings");
  const std::filesystem::path file = folder / "settings.conf";
  const std::string old_text = SettingsText(Settings{true, WindowSize{800, 600}, WindowPlace{1, 2}, true});
  folder.Write("settings.conf", old_text);
  std::ifstream reader(file, std::ios::binary);
  const Settings written{false, WindowSize{1280, 960}, std::nullopt, false};
  ASSERT_EQ(WriteSettingsFile(file, written), std::nullopt);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), old_text);
  EXPECT_EQ(ReadText(file), SettingsText(written, TextLineEnd()));
}

// A dotfile manager keeps settings.conf as a symlink into its own folder, and a player may
// keep it private (mode 600): after a run the link is still a link, its target holds the
// new settings, and the mode is the one the file had.
TEST(Settings, ASymlinkStaysALinkAndTheFileKeepsItsMode) {
  const TempFolder home("hexavarion-settings");
  std::filesystem::create_directories(home / "dotfiles");
  std::filesystem::create_directories(home / "config" / "hexavarion");
  home.Write("dotfiles/hexavarion.conf", "fullscreen=yes\n");
  std::filesystem::permissions(home / "dotfiles" / "hexavarion.conf",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const std::filesystem::path link = home / "config" / "hexavarion" / "settings.conf";
  std::filesystem::create_symlink("../../dotfiles/hexavarion.conf", link);
  const Settings written{false, WindowSize{640, 480}, std::nullopt, true};
  ASSERT_EQ(WriteSettingsFile(link, written), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::read_symlink(link), "../../dotfiles/hexavarion.conf");
  EXPECT_EQ(ReadSettingsFile(link).settings, written);
  EXPECT_EQ(std::filesystem::status(link).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home / "dotfiles"), {}), 1);
}

// A write killed half way leaves its new file beside the settings; the next write removes it
// once it is old enough that no write of another copy of the game can still be making it.
TEST(Settings, TheLeftoversOfAWriteCutShortAreRemovedByALaterOne) {
  const TempFolder folder("hexavarion-settings");
  for (const char* name : {"settings.conf.2734551962.new", "settings.conf.17.new", "settings.conf.notes.new",
                           "other.conf.5.new"}) {
    folder.Write(name, "fullscreen=y");
    std::filesystem::last_write_time(folder / name, std::filesystem::file_time_type::clock::now() - kLeftoverAge * 2);
  }
  folder.Write("settings.conf.99.new", "being written by another copy");
  ASSERT_EQ(WriteSettingsFile(folder / "settings.conf", Settings{}), std::nullopt);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename().string());
  std::ranges::sort(left);
  EXPECT_EQ(left, (std::vector<std::string>{"other.conf.5.new", "settings.conf", "settings.conf.99.new",
                                            "settings.conf.notes.new"}));
}

// The lines end as the platform's text files do (CR LF on Windows, as its editors expect);
// either is read everywhere.
TEST(Settings, TheLinesEndAsThePlatformsTextFilesEndThem) {
  const Settings settings{true, WindowSize{1280, 960}, WindowPlace{-40, 25}, false};
  const std::string windows = SettingsText(settings, "\r\n");
  EXPECT_EQ(std::count(windows.begin(), windows.end(), '\n'), 5);
  EXPECT_EQ(windows.find("\n"), windows.find("\r\n") + 1);
  std::string error;
  EXPECT_EQ(ParseSettings(windows, error), settings) << error;
  const TempFolder folder("hexavarion-settings");
  ASSERT_EQ(WriteSettingsFile(folder / "settings.conf", settings), std::nullopt);
  EXPECT_EQ(ReadText(folder / "settings.conf"), SettingsText(settings, TextLineEnd()));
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
