#include "host/sdl/sharp_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hexavarion {

namespace {

// Two rows mixed channel by channel, byte by byte: each 8-bit channel times a weight of at
// most 256 fits 16 bits, which lets the compiler mix many channels an instruction.
void BlendRows(const uint32_t* first, const uint32_t* second, uint32_t weight, uint32_t* out, size_t pixels) {
  const auto* __restrict a = reinterpret_cast<const uint8_t*>(first);
  const auto* __restrict b = reinterpret_cast<const uint8_t*>(second);
  auto* __restrict o = reinterpret_cast<uint8_t*>(out);
  const auto keep = static_cast<uint16_t>(256 - weight);
  const auto take = static_cast<uint16_t>(weight);
  for (size_t i = 0; i < pixels * sizeof(uint32_t); ++i) {
    o[i] = static_cast<uint8_t>((static_cast<uint16_t>(a[i] * keep) + static_cast<uint16_t>(b[i] * take)) >> 8);
  }
}

}  // namespace

std::vector<SharpScaler::Tap> SharpScaler::MakeTaps(int source, int output) {
  // The pre-scale: each source pixel becomes `factor` pixels of the intermediate picture.
  const int factor = std::max(1, output / source);
  const int intermediate = source * factor;
  std::vector<Tap> taps(static_cast<size_t>(output));
  for (int o = 0; o < output; ++o) {
    // The linear stretch: the output pixel's centre in intermediate pixels.
    const double at = (o + 0.5) * intermediate / output - 0.5;
    const double below = std::floor(at);
    const int i0 = std::clamp(static_cast<int>(below), 0, intermediate - 1);
    const int i1 = std::clamp(static_cast<int>(below) + 1, 0, intermediate - 1);
    Tap tap{i0 / factor, i1 / factor, 0};
    if (tap.first != tap.second) tap.weight = static_cast<uint32_t>(std::lround((at - below) * 256.0));
    if (tap.weight == 0) tap.second = tap.first;
    if (tap.weight == 256) {
      tap.first = tap.second;
      tap.weight = 0;
    }
    taps[static_cast<size_t>(o)] = tap;
  }
  return taps;
}

void SharpScaler::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  columns_ = MakeTaps(kSourceColumns, width);
  rows_ = MakeTaps(kSourceRows, height);
  column_sources_.clear();
  blended_columns_.clear();
  for (int o = 0; o < width; ++o) {
    column_sources_.push_back(columns_[static_cast<size_t>(o)].first);
    if (columns_[static_cast<size_t>(o)].weight != 0) blended_columns_.push_back(o);
  }
  scaled_rows_.assign(2 * static_cast<size_t>(width), 0);
}

void SharpScaler::ScaleRow(const uint32_t* source, uint32_t* out) const {
  if (blended_columns_.empty() && width_ % kSourceColumns == 0) {
    // A whole number of output columns a pixel (the usual 960-wide window): plain copies.
    const int factor = width_ / kSourceColumns;
    for (int x = 0; x < kSourceColumns; ++x) {
      for (int copy = 0; copy < factor; ++copy) *out++ = source[x];
    }
    return;
  }
  for (int o = 0; o < width_; ++o) out[o] = source[column_sources_[static_cast<size_t>(o)]];
  for (const int o : blended_columns_) {
    const Tap& tap = columns_[static_cast<size_t>(o)];
    out[o] = BlendPixels(source[tap.first], source[tap.second], tap.weight);
  }
}

const uint32_t* SharpScaler::ScaledRow(std::span<const uint32_t> source, int row) {
  // Rows are asked for in order, and a blend needs two neighbours: one slot for odd rows, one
  // for even, small enough to stay in the cache.
  const auto slot = static_cast<size_t>(row % 2);
  uint32_t* scaled = &scaled_rows_[slot * static_cast<size_t>(width_)];
  if (scaled_row_of_slot_[slot] != row) {
    ScaleRow(&source[static_cast<size_t>(row) * kSourceColumns], scaled);
    scaled_row_of_slot_[slot] = row;
  }
  return scaled;
}

void SharpScaler::Scale(std::span<const uint32_t> source, uint32_t* out, size_t pitch) {
  ScaleRows(source, out, pitch, 0, kSourceRows - 1);
}

std::pair<int, int> SharpScaler::OutputRowsOf(int first, int last) const {
  first = std::max(first, 0);
  last = std::min(last, kSourceRows - 1);
  if (first > last || height_ == 0) return {0, 0};
  // The taps run down the source in order: the rows shown are one stretch of the output.
  const auto begin = std::ranges::find_if(rows_, [first](const Tap& tap) { return tap.second >= first; });
  const auto end = std::find_if(begin, rows_.end(), [last](const Tap& tap) { return tap.first > last; });
  return {static_cast<int>(begin - rows_.begin()), static_cast<int>(end - rows_.begin())};
}

std::pair<int, int> SharpScaler::ScaleRows(std::span<const uint32_t> source, uint32_t* out, size_t pitch,
                                           int first, int last) {
  if (source.size() < static_cast<size_t>(kSourceColumns) * kSourceRows || width_ == 0) return {0, 0};
  const std::pair<int, int> rows = OutputRowsOf(first, last);
  scaled_row_of_slot_ = {-1, -1};
  const auto row_width = static_cast<size_t>(width_);
  for (int o = rows.first; o < rows.second; ++o) {
    const Tap& tap = rows_[static_cast<size_t>(o)];
    uint32_t* line = out + static_cast<size_t>(o) * pitch;
    const uint32_t* upper = ScaledRow(source, tap.first);
    if (tap.weight == 0) {
      std::memcpy(line, upper, row_width * sizeof(uint32_t));
      continue;
    }
    BlendRows(upper, ScaledRow(source, tap.second), tap.weight, line, row_width);
  }
  return rows;
}

}  // namespace hexavarion
