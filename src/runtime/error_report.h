#pragma once
// The error report that ends the program on a failure the game does not check itself.
#include <source_location>

#include "program/program.h"

namespace hexavarion {

// The runtime errors the game can meet, by their error numbers.
enum class RuntimeError : int {
  IllegalFunctionCall = 5,
  FileNotFound = 53,
  BadFileMode = 54,
  DeviceIoError = 57,
  InputPastEndOfFile = 62,
};

// Writes the report on the current screen (a line break, the message, where it happened,
// "Hit any key to return to system"), empties the keyboard buffer, waits for a key or the
// close button, returns to the text screen (not after the close button) and ends with the
// error number as exit status. The same text goes to standard error, however the wait ended.
[[noreturn]] void ReportError(Program& p, RuntimeError error,
                              std::source_location where = std::source_location::current());

}  // namespace hexavarion
