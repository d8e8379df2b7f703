// The inputs kept beside the fuzz targets, the seeds and every input that once made a reader
// fail (a file of the game, a recording, a command line), replayed through the same runs as
// the fuzzers use, so every build keeps them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../fuzz/input_runs.h"
#include "../fuzz/session_runs.h"
#include "temp_folder.h"

namespace hexavarion {
namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = fs::path(HEXAVARION_TEST_DIR) / ".." / "fuzz";

// The kept inputs of one target, seeds and regressions, in a fixed order.
std::vector<fs::path> KeptInputs(const std::string& target) {
  std::vector<fs::path> inputs;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path folder = kFuzzDir / kind / target;
    if (!fs::is_directory(folder)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file() && entry.path().filename() != ".keep") inputs.push_back(entry.path());
    }
  }
  std::ranges::sort(inputs);
  return inputs;
}

std::vector<uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs every kept input of `target`; there must be some, or the replay has lost its files.
template <typename Run>
void ReplayAll(const std::string& target, Run run) {
  const std::vector<fs::path> inputs = KeptInputs(target);
  ASSERT_FALSE(inputs.empty()) << "no kept inputs under " << (kFuzzDir / "corpus" / target);
  for (const fs::path& input : inputs) {
    const std::vector<uint8_t> bytes = Bytes(input);
    EXPECT_EQ(run(std::span<const uint8_t>(bytes)), "") << input;
  }
}

TEST(FuzzRegressions, PaletteFiles) {
  const TempFolder folder("hexavarion_fuzz_replay_palette");
  ReplayAll("palette", [&](std::span<const uint8_t> input) { return fuzzing::RunPalette(folder, input); });
}

TEST(FuzzRegressions, ImageFiles) {
  const TempFolder folder("hexavarion_fuzz_replay_image");
  ReplayAll("image", [&](std::span<const uint8_t> input) { return fuzzing::RunImage(folder, input); });
}

TEST(FuzzRegressions, BlasterValues) {
  ReplayAll("blaster", [](std::span<const uint8_t> input) { return fuzzing::RunBlaster(input); });
}

TEST(FuzzRegressions, SoundFiles) {
  const TempFolder folder("hexavarion_fuzz_replay_wav");
  ReplayAll("wav", [&](std::span<const uint8_t> input) { return fuzzing::RunWav(folder, input); });
}

TEST(FuzzRegressions, Recordings) {
  ReplayAll("recording", [](std::span<const uint8_t> input) { return fuzzing::RunRecording(HEXAVARION_DATA_DIR, input); });
}

TEST(FuzzRegressions, CommandLines) {
  ReplayAll("options", [](std::span<const uint8_t> input) { return fuzzing::RunOptions(input); });
}

}  // namespace
}  // namespace hexavarion
