// The real host's parts that need no window: pacing, sharp scaling, resampling, the audio
// device's opening and closing and where the data files are looked for (the keys are in
// host_keys_test.cpp).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl/pacer.h"
#include "host/sdl/resampler.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/sharp_scaler.h"

namespace hexavarion {
namespace {

using namespace std::chrono_literals;

TEST(Pacer, MeasuresEmulatedTimeAgainstRealTimeAndForgivesOnlyASmallLag) {
  Pacer pacer;
  const Pacer::Clock::time_point start{};
  EXPECT_EQ(pacer.Ahead(EmuTime{5ms}, start), 0ns);            // the first call pairs the clocks
  EXPECT_EQ(pacer.Ahead(EmuTime{25ms}, start + 10ms), 10ms);   // 20 ms emulated in 10 ms real
  EXPECT_EQ(pacer.Ahead(EmuTime{25ms}, start + 50ms), -30ms);  // a lag under 50 ms is kept
  // 100 ms behind: the clocks are paired afresh rather than racing to catch up.
  EXPECT_EQ(pacer.Ahead(EmuTime{25ms}, start + 120ms), 0ns);
  EXPECT_EQ(pacer.Ahead(EmuTime{35ms}, start + 125ms), 5ms);
}

TEST(Pacer, RunsFarAheadOnlyWhileNothingGoesOnAndIsInStepAtTheFirstThingThatDoes) {
  Pacer pacer;
  const Pacer::Clock::time_point start{};
  pacer.Activity(EmuTime{0ms});
  EXPECT_EQ(pacer.Ahead(EmuTime{0ms}, start), 0ns);
  EXPECT_EQ(pacer.LeadAllowed(EmuTime{499ms}), Pacer::kBusyLead);
  // Activity while busy keeps the clocks as they are.
  pacer.Activity(EmuTime{300ms});
  EXPECT_EQ(pacer.Ahead(EmuTime{310ms}, start + 300ms), 10ms);
  EXPECT_EQ(pacer.LeadAllowed(EmuTime{799ms}), Pacer::kBusyLead);
  // Half a second with nothing seen, heard or done: a long lead.
  EXPECT_EQ(pacer.LeadAllowed(EmuTime{800ms}), Pacer::kQuietLead);
  EXPECT_EQ(pacer.Ahead(EmuTime{1000ms}, start + 790ms), 210ms);
  // A frame, a sound or input drops the lead: what follows is paced from real time now.
  pacer.Activity(EmuTime{1000ms});
  EXPECT_EQ(pacer.LeadAllowed(EmuTime{1000ms}), Pacer::kBusyLead);
  EXPECT_EQ(pacer.Ahead(EmuTime{1001ms}, start + 791ms), 0ns);
  EXPECT_EQ(pacer.Ahead(EmuTime{1011ms}, start + 796ms), 5ms);
  // While a sound plays, half a retrace, until shortly after its last samples.
  pacer.Sound(EmuTime{1020ms});
  EXPECT_EQ(pacer.LeadAllowed(EmuTime{1024ms}), Pacer::kSoundLead);
  EXPECT_EQ(pacer.LeadAllowed(EmuTime{1025ms}), Pacer::kBusyLead);
}

TEST(SharpScaler, BlendsEachChannelByItsWeight) {
  EXPECT_EQ(BlendPixels(0x11223344, 0xFFFFFFFF, 0), 0x11223344u);
  // 255 x 128 / 256 = 127 in each channel the second pixel lights.
  EXPECT_EQ(BlendPixels(0x00000000, 0xFF00FF00, 128), 0x7F007F00u);
  EXPECT_EQ(BlendPixels(0x00FF00FF, 0x00000000, 64), 0x00BF00BFu);
}

// A 320 x 200 source whose pixel (x, y) is y * 1000 + x: every pixel tells where it came from.
std::vector<uint32_t> NumberedSource() {
  std::vector<uint32_t> source(320 * 200);
  for (uint32_t y = 0; y < 200; ++y) {
    for (uint32_t x = 0; x < 320; ++x) source[y * 320 + x] = y * 1000 + x;
  }
  return source;
}

TEST(SharpScaler, WholeMultiplesAreNearestCopies) {
  SharpScaler scaler;
  scaler.Resize(640, 400);
  const std::vector<uint32_t> source = NumberedSource();
  std::vector<uint32_t> out(640 * 400);
  scaler.Scale(source, out.data(), 640);
  for (int y = 0; y < 400; y += 7) {
    for (int x = 0; x < 640; x += 3) ASSERT_EQ(out[y * 640 + x], source[(y / 2) * 320 + x / 2]) << x << "," << y;
  }
}

TEST(SharpScaler, TheWindowsAspectStretchBlendsOnlyAtTheSeamsBetweenRows) {
  // 960 x 720: three columns a pixel exactly; 3.6 rows a pixel, from three rows a pixel
  // stretched by 1.2.
  SharpScaler scaler;
  scaler.Resize(960, 720);
  for (const SharpScaler::Tap& tap : scaler.ColumnTaps()) EXPECT_EQ(tap.weight, 0u);
  int blended = 0;
  int previous_first = 0;
  for (const SharpScaler::Tap& tap : scaler.RowTaps()) {
    EXPECT_GE(tap.first, previous_first);  // rows go down in order
    previous_first = tap.first;
    if (tap.weight == 0) continue;
    ++blended;
    EXPECT_EQ(tap.second, tap.first + 1);  // only two neighbouring rows ever mix
    EXPECT_LT(tap.weight, 256u);
  }
  // Each of the 199 seams is one intermediate row wide, 1.2 output rows: one or two rows mix
  // there, the other rows of the 3.6 are plain copies.
  EXPECT_GE(blended, 199);
  EXPECT_LE(blended, 2 * 199);
  EXPECT_EQ(scaler.RowTaps().front().first, 0);
  EXPECT_EQ(scaler.RowTaps().back().first, 199);
  EXPECT_EQ(scaler.RowTaps().back().weight, 0u);
}

// A frame that changed in a few rows is scaled in those rows only: what is written must be
// what a whole scale writes there, and no row outside may show a changed source row.
TEST(SharpScaler, ScalingSomeRowsWritesExactlyTheRowsThatShowThem) {
  const std::vector<uint32_t> source = NumberedSource();
  for (const auto& [width, height] : {std::pair{960, 720}, {1000, 750}, {1280, 960}, {643, 401}}) {
    SharpScaler scaler;
    scaler.Resize(width, height);
    std::vector<uint32_t> whole(static_cast<size_t>(width) * height);
    scaler.Scale(source, whole.data(), static_cast<size_t>(width));
    for (const auto& [first, last] : {std::pair{0, 0}, {57, 64}, {199, 199}, {0, 199}, {120, 119}}) {
      constexpr uint32_t kUntouched = 0xDEADBEEF;
      std::vector<uint32_t> part(whole.size(), kUntouched);
      const auto [begin, end] = scaler.ScaleRows(source, part.data(), static_cast<size_t>(width), first, last);
      for (int o = 0; o < height; ++o) {
        const SharpScaler::Tap& tap = scaler.RowTaps()[static_cast<size_t>(o)];
        const bool shows = first <= last && tap.second >= first && tap.first <= last;
        const bool written = o >= begin && o < end;
        ASSERT_EQ(written, shows) << width << "x" << height << " rows " << first << "-" << last << " at " << o;
        const auto row = part.begin() + static_cast<std::ptrdiff_t>(o) * width;
        if (written) {
          ASSERT_TRUE(std::equal(row, row + width, whole.begin() + static_cast<std::ptrdiff_t>(o) * width)) << o;
        } else {
          ASSERT_TRUE(std::all_of(row, row + width, [](uint32_t p) { return p == kUntouched; })) << o;
        }
      }
    }
  }
}

TEST(Resampler, EightThousandHertzBecomesSixTimesAsManySamplesAndALevelKeepsItsValue) {
  Resampler resampler;
  std::vector<int16_t> out;
  const std::vector<uint8_t> level(800, 0xC0);  // 100 ms 40h above silence
  resampler.Convert(8000, 48000, level, out);
  // The filter holds back its last few samples until more input or the end.
  EXPECT_LE(out.size(), 4800u);
  EXPECT_GE(out.size(), 4800u - 6 * (Resampler::kHalfTaps + 1));
  EXPECT_NEAR(out[2400], 0x40 * 256, 0x40 * 256 / 1000);
  resampler.Finish(out);
  EXPECT_GE(out.size(), 4800u);  // every sample's place, and the filter's tail
  EXPECT_LE(out.size(), 4800u + 6 * (Resampler::kHalfTaps + 2));
  EXPECT_NEAR(out.back(), 0, 64);  // the tail ends in silence
}

TEST(Resampler, ChunksGiveTheSameSamplesAsOneRun) {
  // 11111 Hz, the win's rate, does not divide 48000: the fraction must carry over.
  std::vector<uint8_t> input(200);
  for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<uint8_t>(i * 37);
  Resampler whole;
  std::vector<int16_t> expected;
  whole.Convert(11111, 48000, input, expected);
  Resampler pieces;
  std::vector<int16_t> got;
  for (size_t at = 0; at < input.size(); at += 11) {
    pieces.Convert(11111, 48000, std::span(input).subspan(at, std::min<size_t>(11, input.size() - at)), got);
  }
  EXPECT_EQ(got, expected);
}

// The audio device is closed after a pause in the sound and opened again by the next sound,
// without the program waiting for either. SDL's dummy driver stands in for a sound card.
TEST(SdlAudio, ClosesTheDeviceAfterAPauseAndOpensItAgainForTheNextSound) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  const std::unique_ptr<SdlAudio> audio = SdlAudio::Open(error);
  ASSERT_TRUE(audio) << error;
  const std::vector<uint8_t> samples(80, 0xA0);  // 10 ms at 8000 Hz
  using Clock = std::chrono::steady_clock;
  // Service points go by, one a millisecond, until `done` or a few seconds have passed.
  const auto run_until = [&audio](const auto& done) {
    const Clock::time_point give_up = Clock::now() + SdlAudio::kCloseAfter + 3s;
    while (!done(audio->Report()) && Clock::now() < give_up) {
      audio->ServicePointPassed();
      std::this_thread::sleep_for(1ms);
    }
  };

  const Clock::time_point sound_ended = Clock::now();
  audio->Play(AudioChunk{8000, 1, samples});
  EXPECT_TRUE(audio->Report().device_open);
  EXPECT_EQ(audio->Report().transfers_heard, 1u);
  run_until([](const AudioReport& r) { return !r.device_open; });
  EXPECT_FALSE(audio->Report().device_open);
  EXPECT_EQ(audio->Report().device_closes, 1u);
  EXPECT_GE(Clock::now() - sound_ended, SdlAudio::kCloseAfter);

  // The next sound: queued at once, the device opened behind it.
  const Clock::time_point started = Clock::now();
  audio->Play(AudioChunk{8000, 2, samples});
  EXPECT_EQ(audio->Report().transfers_heard, 2u);
  run_until([](const AudioReport& r) { return r.device_open; });
  EXPECT_TRUE(audio->Report().device_open);
  EXPECT_GE(audio->Report().device_opened_at, started);
  EXPECT_EQ(audio->Report().underruns, 0u);
}

}  // namespace
}  // namespace hexavarion
