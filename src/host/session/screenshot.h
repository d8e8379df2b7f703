#pragma once
// Screenshots (F12): the picture as the player sees it, pointer aside, scaled to 1600 x 1200,
// each of its pixels 5 wide and 6 tall (the 4:3 of the monitors of the day, in whole
// multiples, so every pixel stays sharp), as a PNG file named for the local date and time.
#include <ctime>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hexavarion {

inline constexpr int kScreenshotWidth = 1600;
inline constexpr int kScreenshotHeight = 1200;

// The PNG file of a 320 x 200 picture given as 8-bit red, green and blue, row by row.
std::vector<uint8_t> ScreenshotPng(std::span<const uint8_t> picture_rgb);

// How every screenshot's name begins.
inline constexpr std::string_view kScreenshotFamily = "hexavarion-";

// "hexavarion-2026-12-21-14-05-09.png" for that local time; the second and later of the
// same second "...-09-2.png", "...-09-3.png".
std::string ScreenshotName(const std::tm& local, int count);

// Adds the PNG to `folder` (made if need be) under the first name for the time that no file
// holds, whole or not at all (AddFile): another copy of the game saving into the same folder
// at the same time takes another name, and a save cut short (a full disk, a kill) leaves no
// file of that name, only a leftover beside it that a later save removes. Gives the one line
// for the player: the file's name, or what went wrong.
std::string SaveScreenshot(const std::filesystem::path& folder, const std::vector<uint8_t>& png, const std::tm& local);

}  // namespace hexavarion
