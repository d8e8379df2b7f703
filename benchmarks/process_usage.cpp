/*
 * Takes CPU time from getrusage and peak memory from procfs; a CpuMeter sets CPU time against the
 * wall time since its construction.
 */
#include "process_usage.h"

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace hexavarion::bench {

namespace {

std::chrono::microseconds FromTimeval(const timeval& t) {
  return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
}

}  // namespace

std::chrono::microseconds CpuTimeUsed() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return FromTimeval(usage.ru_utime) + FromTimeval(usage.ru_stime);
}

uint64_t PeakResidentKib() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    // The number is the next word after its label: `VmHWM: 5120 kB` gives 5120.
    if (word == "VmHWM:") {
      uint64_t kib = 0;
      status >> kib;
      return kib;
    }
  }
  return 0;
}

double CpuMeter::PercentOfOneCore() const {
  const auto wall = std::chrono::steady_clock::now() - started_at;
  const auto cpu = CpuTimeUsed() - cpu_at_start;
  const double wall_us = static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(wall).count());
  // The CPU time sums all threads, so two cores busy throughout give 200; an empty interval gives
  // 0.
  return wall_us > 0 ? 100.0 * static_cast<double>(cpu.count()) / wall_us : 0.0;
}

}  // namespace hexavarion::bench
