// Puts the game's own 44-byte WAV header in front of raw unsigned 8-bit mono samples (the
// speech comes out of sox as raw bytes, so no chunk of sox's reaches the game's files),
// brought to the loudness of every sound of the game.
//   wrap_wav <samples.raw> <rate_hz> <out.wav>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "wav_file.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: wrap_wav <samples.raw> <rate_hz> <out.wav>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<uint8_t> samples{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto rate_hz = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
  // As loud as every other sound of the game.
  if (!hexavarion::tools::WriteWav(argv[3], rate_hz, hexavarion::tools::MatchLoudness(samples))) {
    std::fprintf(stderr, "wrap_wav: cannot write %s from %zu samples of %s\n", argv[3], samples.size(), argv[1]);
    return 1;
  }
  return 0;
}
