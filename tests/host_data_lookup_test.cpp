// Where the data files are looked for, and the DOS environment the game reads.
#include <gtest/gtest.h>

#include <map>

#include "host/session/data_folders.h"
#include "host/session/dos_environment.h"
#include "host/script/script_host.h"

namespace hexavarion {
namespace {

using Paths = std::vector<std::filesystem::path>;

TEST(DataLookup, EveryPlaceInOrder) {
  DataSearch search;
  search.data_dir = "/home/me/mydata";
  search.executable_folder = "/opt/hex/games/";  // as SDL gives it, with its slash
  search.data_variable = "/srv/hex";
  search.xdg_data_dirs = "/usr/local/share/:relative:/usr/share";
  search.from_executable = "../share/games/hexavarion";
  search.installed = "/usr/share/games/hexavarion";
  EXPECT_EQ(DataFolders(search), (Paths{"/home/me/mydata", ".", "/srv/hex", "/opt/hex/games/data",
                                        "/opt/hex/share/games/hexavarion", "/usr/share/games/hexavarion",
                                        "/usr/local/share/hexavarion", "/usr/share/hexavarion"}));
}

TEST(DataLookup, WhatIsUnsetIsLeftOutAndNothingComesTwice) {
  DataSearch search;
  search.data_variable = "";       // set but empty: not a folder
  search.xdg_data_dirs = "";       // empty: the default folders
  search.installed = "/usr/share/hexavarion";
  EXPECT_EQ(DataFolders(search), (Paths{".", "/usr/share/hexavarion", "/usr/local/share/hexavarion"}));

  // The installed tree where it was installed: the relative and the absolute folder agree.
  search.executable_folder = "/usr/bin";
  search.from_executable = "../share/hexavarion";
  search.data_dir = "./";
  EXPECT_EQ(DataFolders(search), (Paths{".", "/usr/bin/data", "/usr/share/hexavarion", "/usr/local/share/hexavarion"}));
}

TEST(DataLookup, AFileNotFoundIsToldOnceWithEveryFolderSearched) {
  ScriptHost host;
  Machine machine(host, MachineOptions{.mouse_installed = true, .file_folders = {".", "/nowhere/data"}});
  EXPECT_FALSE(machine.OpenFile("NOSUCH.PAL").file);
  EXPECT_FALSE(machine.OpenFile("nosuch.pal").file);
  EXPECT_FALSE(machine.OpenFile("NOSUCH.PAL").file);
  EXPECT_EQ(machine.FileProblems(),
            (std::vector<std::string>{"the data file NOSUCH.PAL was not found (folders searched: ., /nowhere/data)",
                                      "the data file nosuch.pal was not found (folders searched: ., /nowhere/data)"}));
}

TEST(DosEnvironment, TheSoundCardsSettingUnlessTheProcessSetsOne) {
  const std::map<std::string, std::string> process = {{"EMPTY_BLASTER", ""}, {"PATH", "/bin"}};
  auto with = [](std::map<std::string, std::string> variables) {
    return [variables](std::string_view name) -> std::optional<std::string> {
      const auto it = variables.find(std::string(name));
      if (it == variables.end()) return std::nullopt;
      return it->second;
    };
  };
  EXPECT_EQ(DosEnvironment("BLASTER", with({})), "A220 I5 D1 T4");
  EXPECT_EQ(DosEnvironment("BLASTER", with({{"BLASTER", ""}})), "");
  EXPECT_EQ(DosEnvironment("BLASTER", with({{"BLASTER", "A240 I7"}})), "A240 I7");
  EXPECT_EQ(DosEnvironment("PATH", with(process)), "/bin");
  EXPECT_EQ(DosEnvironment("COMSPEC", with(process)), std::nullopt);
}

}  // namespace
}  // namespace hexavarion
