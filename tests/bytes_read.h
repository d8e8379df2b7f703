#pragma once
// How many bytes this process has read from files and pipes so far (Linux's count of what
// its reads returned), to show that a reader takes only as much of a file as it needs.
#include <cstdint>
#include <fstream>
#include <string>

namespace hexavarion {

inline uint64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string name;
  uint64_t value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  return 0;
}

}  // namespace hexavarion
