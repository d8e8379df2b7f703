#pragma once
// Checks shared by the screen services.
#include "program/program.h"
#include "runtime/error_report.h"

namespace hexavarion {

// The graphics statements have no meaning on the text screen: there they are an
// "Illegal function call".
inline void RequireGraphicsMode(Program& p,
                                std::source_location where = std::source_location::current()) {
  if (p.machine.Video().IsText()) ReportError(p, RuntimeError::IllegalFunctionCall, where);
}

}  // namespace hexavarion
