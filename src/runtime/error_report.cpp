// The run-time error report: the message on the screen, a key, back to the text screen, end.
#include "runtime/error_report.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "machine/program_end.h"
#include "runtime/screen.h"
#include "runtime/text_output.h"

namespace hexavarion {
namespace {

struct ErrorText {
  RuntimeError error;
  std::string_view message;
};

constexpr std::array kErrorTexts = {
    ErrorText{RuntimeError::IllegalFunctionCall, "Illegal function call"},
    ErrorText{RuntimeError::FileNotFound, "File not found"},
    ErrorText{RuntimeError::BadFileMode, "Bad file mode"},
    ErrorText{RuntimeError::DeviceIoError, "Device I/O error"},
    ErrorText{RuntimeError::InputPastEndOfFile, "Input past end of file"},
};

constexpr std::string_view kModuleName = "HEXAVARION";

constexpr std::string_view MessageOf(RuntimeError error) {
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.error == error) return entry.message;
  }
  return "Unprintable error";
}

// The place of the failure as a segment:offset of the program: the segment from the source
// file (its name only, so every build gives the same), the offset from the line within it.
std::string AddressOf(const std::source_location& where) {
  std::string_view file = where.file_name();
  file.remove_prefix(std::min(file.size(), file.find_last_of("/\\") + 1));
  uint32_t hash = 2166136261u;  // FNV-1a
  auto mix = [&hash](uint8_t byte) { hash = (hash ^ byte) * 16777619u; };
  for (const char c : file) mix(static_cast<uint8_t>(c));
  const auto segment = static_cast<uint16_t>(hash ^ (hash >> 16));
  for (int shift = 0; shift < 32; shift += 8) mix(static_cast<uint8_t>(where.line() >> shift));
  const auto offset = static_cast<uint16_t>(hash ^ (hash >> 16));
  std::array<char, 10> text{};
  std::snprintf(text.data(), text.size(), "%04X:%04X", segment, offset);
  return text.data();
}

// False when the window's close button ended the wait: each poll is a keyboard service call
// with its cost, so the close button still ends it at the machine's next service point.
bool WaitForKey(Program& p) {
  try {
    while (!p.machine.ReadKeyboard()) {
    }
  } catch (const ProgramEnd&) {
    return false;
  }
  return true;
}

}  // namespace

void ReportError(Program& p, RuntimeError error, std::source_location where) {
  const std::string line = std::string(MessageOf(error)) + " in module " + std::string(kModuleName) +
                           " at address " + AddressOf(where);
  constexpr std::string_view kPrompt = "Hit any key to return to system";
  PrintText(p, "", LineBreak::Yes);
  PrintText(p, line, LineBreak::Yes);
  PrintText(p, kPrompt, LineBreak::No);
  p.machine.FlushKeyboard();
  const std::string errors = "\n" + line + "\n" + std::string(kPrompt);
  // Closed rather than answered: the report still ends the program as a key would, its text
  // on standard error and its status, without the way back to a screen nobody sees.
  if (!WaitForKey(p)) p.machine.Terminate(static_cast<int>(error), errors);
  // From the graphics screen back to the text screen the program started on; on the text
  // screen the report stays where it was written.
  if (!p.machine.Video().IsText()) ReturnToTextScreen(p);
  p.machine.Terminate(static_cast<int>(error), errors);
}

}  // namespace hexavarion
