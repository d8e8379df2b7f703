#include "host/session/screenshot.h"

#include <cstdio>
#include <system_error>

#include "host/session/whole_files.h"
#include "machine/files.h"
#include "machine/memory.h"
#include "png/png_bytes.h"

namespace hexavarion {
namespace {

constexpr int kAcross = kScreenshotWidth / kScreenColumns;  // 5
constexpr int kDown = kScreenshotHeight / kScreenRows;      // 6

}  // namespace

std::vector<uint8_t> ScreenshotPng(std::span<const uint8_t> picture_rgb) {
  if (picture_rgb.size() < static_cast<size_t>(kScreenPixels) * 3) return {};
  std::vector<uint8_t> rgb(static_cast<size_t>(kScreenshotWidth) * kScreenshotHeight * 3);
  for (int y = 0; y < kScreenshotHeight; ++y) {
    const uint8_t* from = &picture_rgb[static_cast<size_t>(y / kDown) * kScreenColumns * 3];
    uint8_t* to = &rgb[static_cast<size_t>(y) * kScreenshotWidth * 3];
    for (int x = 0; x < kScreenshotWidth; ++x) {
      const uint8_t* pixel = from + static_cast<size_t>(x / kAcross) * 3;
      *to++ = pixel[0];
      *to++ = pixel[1];
      *to++ = pixel[2];
    }
  }
  return PngBytes(kScreenshotWidth, kScreenshotHeight, PngColours::Rgb, rgb, PngDeflate::Runs);
}

std::string ScreenshotName(const std::tm& local, int count) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%04d-%02d-%02d-%02d-%02d-%02d", kScreenshotFamily.data(), local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string text = name;
  if (count > 1) text.append("-").append(std::to_string(count));
  return text + ".png";
}

std::string SaveScreenshot(const std::filesystem::path& folder, const std::vector<uint8_t>& png, const std::tm& local) {
  const std::string failed = "the screenshot could not be saved in " + ShownPath(folder) + ": ";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return failed + error.message();
  const AddedFile added = AddFile(folder, kScreenshotFamily, [&local](int count) { return ScreenshotName(local, count); },
                                  std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  if (!added.problem.empty()) return failed + added.problem;
  return "screenshot saved: " + ShownPath(added.file);
}

}  // namespace hexavarion
