// The error report: its text on the screen and on standard error, the wait for a key, the
// way back to the text screen and the exit status.
#include <gtest/gtest.h>

#include <string>

#include <array>
#include <regex>

#include "machine/font8x8.h"
#include "machine/testing/machine_probe.h"
#include "runtime/error_report.h"
#include "runtime/text_output.h"
#include "runtime_fixture.h"

namespace hexavarion {
namespace {

using std::chrono::milliseconds;

TEST(ReportError, WritesTheMessageAndEndsWithTheErrorNumber) {
  struct Case { RuntimeError error; const char* message; int status; };
  const std::array cases = {
      Case{RuntimeError::IllegalFunctionCall, "Illegal function call", 5},
      Case{RuntimeError::FileNotFound, "File not found", 53},
      Case{RuntimeError::BadFileMode, "Bad file mode", 54},
      Case{RuntimeError::DeviceIoError, "Device I/O error", 57},
      Case{RuntimeError::InputPastEndOfFile, "Input past end of file", 62},
  };
  int table_row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(++table_row));
    TestMachine t;
    const ProgramEnd end = t.EndOf([&] { ReportError(t.p, c.error); });
    EXPECT_EQ(end.status, c.status);
    std::string pattern(1, '\n');
    pattern += c.message;
    pattern += " in module HEXAVARION at address [0-9A-F]{4}:[0-9A-F]{4}\nHit any key to return to system";
    const std::regex report(pattern);
    EXPECT_TRUE(std::regex_match(end.errors, report)) << end.errors;
    EXPECT_EQ(t.machine.Video().Mode(), DisplayMode::Text80x25);  // back where the program started
    EXPECT_EQ(t.machine.Video().TextColumns(), 80);
  }
}

TEST(ReportError, TheAddressFollowsThePlaceInTheProgram) {
  auto address = [&](std::source_location where) {
    TestMachine run;
    const std::string errors = run.EndOf([&] { ReportError(run.p, RuntimeError::FileNotFound, where); }).errors;
    return errors.substr(errors.find("address ") + 8, 9);
  };
  const std::source_location here = std::source_location::current();
  const std::source_location there = std::source_location::current();
  EXPECT_EQ(address(here), address(here));
  EXPECT_NE(address(here), address(there));
}

TEST(ReportError, IsDrawnAtTheCursorAndWaitsForAKeyTypedAfterIt) {
  TestMachine t;
  SetTextColour(t.p, 14);
  LocateText(t.p, 10, 20);
  t.machine.HostKeyTyped(Key{'x', 0x2D});  // typed before the failure: emptied, not taken
  bool drawn = false;
  const EmuTime failure = t.machine.Now();
  t.host.At(failure + milliseconds(50), [&](Machine&) {
    // A line break, then the message from column 1 of row 11, the prompt after it.
    const Glyph& f = kFont8x8['F'];
    drawn = true;
    for (int line = 0; line < 8; ++line) {
      for (int bit = 0; bit < 8; ++bit) {
        const uint8_t expected = (f[static_cast<size_t>(line)] & (0x80 >> bit)) != 0 ? 14 : 0;
        drawn = drawn && t.Pixel(bit, 80 + line) == expected;
      }
    }
  });
  const ProgramEnd end = t.EndOf([&] { ReportError(t.p, RuntimeError::FileNotFound); });
  EXPECT_TRUE(drawn);
  EXPECT_GE(t.machine.Now(), failure + milliseconds(100));  // ended by the later key
  EXPECT_EQ(end.status, 53);
  EXPECT_EQ(MachineProbe(t.machine).Keys().Waiting(), 0u);
}

TEST(ReportError, TheCloseButtonEndsTheWaitWithTheReportsTextAndStatus) {
  TestMachine t;
  t.host.Close(t.machine.Now() + milliseconds(30));
  try {
    ReportError(t.p, RuntimeError::BadFileMode);
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 54);
    EXPECT_NE(end.errors.find("Bad file mode in module HEXAVARION"), std::string::npos) << end.errors;
    EXPECT_FALSE(t.host.TimedOut());
    return;
  }
  FAIL() << "the program did not end";
}

}  // namespace
}  // namespace hexavarion
