#pragma once
// A complaint about an input is a finding: libFuzzer keeps the input when the target aborts.
#include <cstdio>
#include <cstdlib>

#include "input_runs.h"

namespace hexavarion::fuzzing {

inline void AbortOn(const Complaint& complaint) {
  if (complaint.empty()) return;
  std::fprintf(stderr, "%s\n", complaint.c_str());
  std::abort();
}

}  // namespace hexavarion::fuzzing
