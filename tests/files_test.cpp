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

// Paths become text and back on Windows through these; names in any script go both ways
// unchanged, and what is not text (a lone surrogate, a stray byte) becomes U+FFFD instead of
// an exception.
TEST(Files, NamesInAnyScriptGoBetweenUtf16AndUtf8AndWhatIsNotTextBecomesAReplacement) {
  struct Case {
    const char* name;
    std::u16string utf16;
    std::string utf8;
  };
  for (const Case& c : {
           Case{"ASCII", u"data\\zerlin.pal", "data\\zerlin.pal"},
           Case{"Latin, Cyrillic, Greek", u"f\u00fcr \u0418\u0433\u0440\u044b \u03a0\u03b1\u03b9",
                "f\xc3\xbcr \xd0\x98\xd0\xb3\xd1\x80\xd1\x8b \xce\xa0\xce\xb1\xce\xb9"},
           Case{"CJK", u"\u6e38\u620f", "\xe6\xb8\xb8\xe6\x88\x8f"},
           Case{"beyond the first plane", u"\U0002000B", "\xf0\xa0\x80\x8b"},
       }) {
    EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.name;
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.name;
  }
  EXPECT_EQ(Utf8FromUtf16(std::u16string{u'a', char16_t{0xD800}, u'b', char16_t{0xDC00}}), "a\xef\xbf\xbd" "b\xef\xbf\xbd");
  for (const std::string bad : {"\xff", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe6\xb8"}) {
    EXPECT_EQ(Utf16FromUtf8("a" + bad + "b").substr(0, 2), u"a\uFFFD") << bad;
    EXPECT_EQ(Utf16FromUtf8("a" + bad + "b").back(), u'b') << bad;
  }
  // Elsewhere a path is its bytes, both ways.
  const std::string name = "\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b/\xff";
  EXPECT_EQ(PathText(PathFromText(name)), name);
}

// Text from outside as messages show it: what could drive a terminal or break the line
// escaped, every letter and sign of any script as it is, a long text cut in the middle.
TEST(Files, OutsideTextIsShownEscapedAndCut) {
  const struct {
    const char* what;
    std::string text;
    std::string shown;
  } cases[] = {
      {"the terminal's title set, then BEL", "a\x1b]0;owned\x07" "b", "a\\x1b]0;owned\\x07b"},
      {"a clear screen", "\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H"},
      {"CR, LF, tab, NUL and DEL", std::string("1\r2\n3\t4\0" "5\x7f", 10), "1\\x0d2\\x0a3\\x094\\x005\\x7f"},
      {"a C1 control (CSI) as UTF-8", "x\xc2\x9b" "31mx", "x\\xc2\\x9b31mx"},
      {"bytes that are not UTF-8", "\xff\xc0\xaf\xe6\xb8", "\\xff\\xc0\\xaf\\xe6\\xb8"},
      {"letters of any script, signs, U+FFFD itself", "f\xc3\xbcr \xd0\x98\xe6\xb8\xb8 \xc2\xa9 \xef\xbf\xbd \\",
       "f\xc3\xbcr \xd0\x98\xe6\xb8\xb8 \xc2\xa9 \xef\xbf\xbd \\"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownText(c.text), c.shown) << c.what;
  // A line of a megabyte becomes its first and last characters: "aaa...zzz".
  const std::string line = std::string(500'000, 'a') + std::string(500'000, 'z');
  EXPECT_EQ(ShownText(line), std::string(kShownCharacters / 2, 'a') + "..." + std::string(kShownCharacters / 2, 'z'));
  // Cut between characters, never inside one, and counted in characters, not bytes.
  std::string letters;
  for (int i = 0; i < 200; ++i) letters += "\xd0\x98";
  const std::string shown = ShownText(letters);
  EXPECT_EQ(shown.size(), kShownCharacters * 2 + 3);
  EXPECT_EQ(shown.find("\\x"), std::string::npos);
  // A path is shown whole up to the longest a person could want to find a file by.
  const std::string folder = "/" + std::string(200, 'f');
  EXPECT_EQ(ShownPath(PathFromText(folder + "/shot\n.png")), folder + "/shot\\x0a.png");
  EXPECT_EQ(ShownPath(PathFromText(std::string(3000, 'p'))).size(), kShownPathCharacters + 3);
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
