#pragma once
// The folder a fuzz target writes each input into, as the file the game opens: one per
// process (so parallel jobs never share a file), removed when the process ends normally.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace hexavarion::fuzzing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hexavarion_fuzz_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace hexavarion::fuzzing
