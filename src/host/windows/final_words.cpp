// The final words on Windows. A GUI program gets standard handles only when whoever started it
// handed some over (a redirection, a pipe, Wine's terminal); one started from Explorer or a
// shortcut has none, and what it writes is lost, so there the words go into a message box.
#include <windows.h>

#include <iostream>
#include <string>

#include "host/session/final_words.h"

namespace hexavarion {
namespace {

bool Leads(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The host's own words are UTF-8; the game's text screen is in code page 437, as the machine's
// font draws it. Text that is not valid UTF-8 is read as the latter.
std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  UINT code_page = CP_UTF8;
  int length = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (length == 0) {
    code_page = 437;
    length = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
  }
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), length);
  return wide;
}

// To a console in UTF-16, which it shows whatever its code page; to a pipe or a file the
// bytes as they are.
void Write(DWORD which, std::ostream& stream, std::string_view text) {
  const HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  if (!text.empty() && GetConsoleMode(handle, &mode)) {
    const std::wstring wide = Wide(text);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  stream << text << std::flush;
}

}  // namespace

void SayFinalWords(std::string_view output, std::string_view errors) {
  if (Leads(STD_OUTPUT_HANDLE) || Leads(STD_ERROR_HANDLE)) {
    Write(STD_OUTPUT_HANDLE, std::cout, output);
    Write(STD_ERROR_HANDLE, std::cerr, errors);
    return;
  }
  // Each part read in its own encoding: the text screen's may be code page 437, the host's
  // lines (paths in them) UTF-8.
  std::wstring text = Wide(output);
  if (!text.empty() && !errors.empty() && text.back() != L'\n') text += L'\n';
  text += Wide(errors);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L' ')) text.pop_back();
  if (text.empty()) return;
  const UINT icon = errors.empty() ? MB_ICONINFORMATION : MB_ICONERROR;
  MessageBoxW(nullptr, text.c_str(), L"Hexavarion", MB_OK | icon | MB_SETFOREGROUND);
}

}  // namespace hexavarion
