#pragma once
// The end of the program, carried up to main by unwinding: DOS's terminate call.
#include <exception>
#include <string>

namespace hexavarion {

struct ProgramEnd : std::exception {
  int status = 0;
  std::string output;  // what the text screen shows at the end, for standard output
  std::string errors;  // the error report, for standard error
  ProgramEnd(int exit_status, std::string text_screen, std::string error_text)
      : status(exit_status), output(std::move(text_screen)), errors(std::move(error_text)) {}
  const char* what() const noexcept override { return "program ended"; }
};

}  // namespace hexavarion
