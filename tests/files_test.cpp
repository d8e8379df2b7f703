// Files by bare name: which of several spellings opens, and a file that is there but cannot
// be read.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/script/script_host.h"
#include "machine/files.h"
#include "machine/machine.h"
#include "temp_folder.h"

namespace hexavarion {
namespace {

TEST(Files, OfSeveralSpellingsTheExactOneElseTheFirstInByteOrder) {
  const TempFolder folder("hexavarion_spellings_test");
  // Written in an order unlike byte order, so the directory's own order is no help.
  for (const char* name : {"zerlin.pal", "ZERLIN.pal", "Zerlin.pal", "zerLIN.PAL"}) folder.Write(name, name);
  const FileLookup lookup({folder.Path()});
  EXPECT_EQ(lookup.Find("Zerlin.pal"), folder.Path() / "Zerlin.pal");  // the exact spelling
  EXPECT_EQ(lookup.Find("ZERLIN.PAL"), folder.Path() / "ZERLIN.pal");  // capitals sort first
  EXPECT_EQ(lookup.Find("zerlin.PAL"), folder.Path() / "ZERLIN.pal");
  // A folder of the same name never stands for the file.
  std::filesystem::create_directories(folder.Path() / "BOARD.PAL");
  folder.Write("board.pal", "board");
  EXPECT_EQ(lookup.Find("Board.pal"), folder.Path() / "board.pal");
}

// Run where the file's permissions count: as root, in a child that has given up root.
TEST(Files, AFileThatIsThereButCannotBeReadIsUnreadableNotMissing) {
  const TempFolder folder("hexavarion_unreadable_test");
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
  folder.Write("zerlin.pal", "0 0 0\n");
  std::filesystem::permissions(folder.Path() / "zerlin.pal", std::filesystem::perms::none);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
    ScriptHost host;
    Machine machine(host, MachineOptions{.mouse_installed = true, .file_folders = {folder.Path()}});
    const OpenedFile unreadable = machine.OpenFile("ZERLIN.PAL");
    const OpenedFile missing = machine.OpenFile("board.pal");
    _exit(!unreadable.file && unreadable.unreadable && !missing.file && !missing.unreadable ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace hexavarion
