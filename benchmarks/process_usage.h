#pragma once
// What the process has used: CPU time (user and system) and its peak resident memory.
#include <chrono>
#include <cstdint>

namespace hexavarion::bench {

std::chrono::microseconds CpuTimeUsed();
// VmHWM from /proc/self/status, in KiB; 0 when it cannot be read.
uint64_t PeakResidentKib();

// CPU used between two moments as a percentage of one core.
struct CpuMeter {
  std::chrono::steady_clock::time_point started_at = std::chrono::steady_clock::now();
  std::chrono::microseconds cpu_at_start = CpuTimeUsed();
  double PercentOfOneCore() const;
};

}  // namespace hexavarion::bench
