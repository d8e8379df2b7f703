// The command line: what each option sets, what is refused, and the help and the man page
// naming every option.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <set>

#include "host/session/options.h"
#include "temp_folder.h"

namespace hexavarion {
namespace {

ParsedOptions Parse(std::vector<std::string> arguments) { return ParseOptions(arguments); }

TEST(Options, NoneGiveTheDefaults) {
  const ParsedOptions parsed = Parse({});
  ASSERT_EQ(parsed.error, "");
  EXPECT_FALSE(parsed.options.help);
  EXPECT_FALSE(parsed.options.window_size);
  EXPECT_FALSE(parsed.options.fullscreen);
  EXPECT_TRUE(parsed.options.audio);
  EXPECT_FALSE(parsed.options.data_dir || parsed.options.record || parsed.options.replay);
  EXPECT_FALSE(parsed.options.colour_marks);
  EXPECT_TRUE(parsed.options.settings);
}

TEST(Options, EachOptionSetsWhatItNames) {
  const ParsedOptions parsed =
      Parse({"--fullscreen", "--window-size=1280x960", "--no-audio", "--data-dir", HEXAVARION_TEST_DIR, "--rec=a b.txt"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.fullscreen, true);
  EXPECT_EQ(parsed.options.window_size, (WindowSize{1280, 960}));
  EXPECT_FALSE(parsed.options.audio);
  EXPECT_EQ(parsed.options.data_dir, std::filesystem::path(HEXAVARION_TEST_DIR));
  EXPECT_EQ(parsed.options.record, std::filesystem::path("a b.txt"));

  // The later of --fullscreen and --window wins; --help and --version are only noted.
  EXPECT_EQ(Parse({"--fullscreen", "--window"}).options.fullscreen, false);
  EXPECT_EQ(Parse({"--window", "--fullscreen"}).options.fullscreen, true);
  EXPECT_EQ(Parse({"--colour-marks"}).options.colour_marks, true);
  EXPECT_EQ(Parse({"--colour-marks", "--no-colour-marks"}).options.colour_marks, false);
  EXPECT_FALSE(Parse({"--no-settings"}).options.settings);
  EXPECT_TRUE(Parse({"--help"}).options.help);
  EXPECT_TRUE(Parse({"--vers"}).options.version);
  EXPECT_EQ(Parse({"--replay", "--x"}).options.replay, std::filesystem::path("--x"));
  EXPECT_EQ(Parse({"--"}).error, "");
}

TEST(Options, BadCommandLinesNameWhatIsWrong) {
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"--fast"}, "unknown option '--fast'"},
      {{"-f"}, "unknown option '-f'"},
      {{"game.exe"}, "unexpected argument 'game.exe'"},
      {{"--", "x"}, "unexpected argument 'x'"},
      {{"--w"}, "option '--w' is ambiguous"},
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"--data-dir"}, "option '--data-dir' needs a value"},
      {{"--data-dir="}, "option '--data-dir' needs a value that is not empty"},
      {{"--record=a", "--replay=b"}, "'--record' and '--replay' cannot be used together"},
      // What is quoted of the command line is escaped: it cannot drive the terminal.
      {{"--\x1b]0;owned\x07"}, "unknown option '--\\x1b]0;owned\\x07'"},
      {{"a\x1b[2Jb"}, "unexpected argument 'a\\x1b[2Jb'"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.arguments).error, c.error) << c.arguments.front();
  // A data folder that is not one.
  const TempFolder folder("hexavarion_options");
  folder.Write("file", "");
  const std::string missing = (folder / "missing").string();
  const std::string file = (folder / "file").string();
  EXPECT_EQ(Parse({"--data-dir=" + missing}).error, "bad value '" + missing + "' for '--data-dir': there is no such folder");
  EXPECT_EQ(Parse({"--data-dir", file}).error, "bad value '" + file + "' for '--data-dir': it is not a folder");
  // A folder that cannot be read: parsed in a child that has given up root, which reads any.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
  std::filesystem::create_directory(folder / "locked");
  std::filesystem::permissions(folder / "locked", std::filesystem::perms::none);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
    const std::string error = Parse({"--data-dir=" + (folder / "locked").string()}).error;
    std::cerr << error << '\n';
    _exit(error.ends_with("the folder cannot be read (Permission denied)") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unreadable folder was not told of as one";
  std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all);
  for (const char* size : {"1280", "x960", "1280x", "0x720", "-5x720", "12a0x960", "99999x720", "+1280x960", "1280x960x2"}) {
    EXPECT_TRUE(Parse({std::string("--window-size=") + size}).error.starts_with("bad value '")) << size;
  }
}

// Every option of the usage text, as "--name".
std::set<std::string> OptionsIn(const std::string& text, const std::string& pattern) {
  std::set<std::string> names;
  const std::regex option(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it) {
    std::string name = (*it)[1].str();
    std::erase(name, '\\');
    names.insert(name);
  }
  return names;
}

TEST(Options, TheHelpAndTheManPageNameEveryOption) {
  const std::set<std::string> in_help = OptionsIn(Usage(), R"(\n  --([a-z-]+))");
  EXPECT_EQ(in_help.size(), 12u);
  // Each one the usage names is taken ("1x1" will do for every value but a folder), and
  // gives options that compare unlike the defaults: the comparison sees every field, as the
  // fuzz target's check that options written out again parse to the same ones relies on.
  for (const std::string& name : in_help) {
    const bool takes_value = Usage().find("--" + name + "=") != std::string::npos;
    const std::string value = name == "data-dir" ? HEXAVARION_TEST_DIR : "1x1";
    const ParsedOptions parsed = Parse({"--" + name + (takes_value ? "=" + value : "")});
    EXPECT_EQ(parsed.error, "") << name;
    EXPECT_NE(parsed.options, Options{}) << name;
  }
  std::ifstream in(std::string(HEXAVARION_TEST_DIR) + "/../dist/hexavarion.6");
  const std::string man(std::istreambuf_iterator<char>(in), {});
  ASSERT_FALSE(man.empty());
  EXPECT_EQ(OptionsIn(man, R"(\.BI? \\-\\-([a-z\\-]+))"), in_help);
}

}  // namespace
}  // namespace hexavarion
