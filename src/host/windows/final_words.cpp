// The final words on Windows, and the console they are said in. A GUI program gets standard
// handles only when whoever started it handed some over (a redirection, a pipe, Wine's
// terminal); one started from a console takes its parent's (AttachParentConsole); one started
// from Explorer or a shortcut has none, and what it writes is lost, so there the words go into
// a message box.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>

#include "host/session/final_words.h"
#include "host/windows/console.h"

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

bool Missing(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle == nullptr || handle == INVALID_HANDLE_VALUE;
}

// The length of the longest start of `text` that ends on a whole UTF-8 sequence: a sequence
// cut by the end of one write is kept for the next.
size_t Whole(std::string_view text) {
  for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? text.size() - back : text.size();
  }
  return text.size();
}

// A C++ stream's buffer that writes to a console in UTF-16. Unbuffered, and whole sequences
// only, under a lock: a line may come from another thread (a screenshot's, as it is saved).
class ConsoleBuffer final : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}

 protected:
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    const std::lock_guard lock(mutex_);
    pending_.append(text, static_cast<size_t>(size));
    const size_t whole = Whole(pending_);
    const std::wstring wide = Wide(std::string_view(pending_).substr(0, whole));
    DWORD written = 0;
    if (!wide.empty()) WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    pending_.erase(0, whole);
    return size;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    xsputn(&byte, 1);
    return c;
  }

 private:
  HANDLE console_;
  std::mutex mutex_;
  std::string pending_;
};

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

void AttachParentConsole() {
  if (!Missing(STD_OUTPUT_HANDLE) || !Missing(STD_ERROR_HANDLE)) return;
  // Refused as "access denied" when the process has a console already (Wine attaches a GUI
  // program to its parent's): that one is taken.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) {
    FreeConsole();
    return;
  }
  SetStdHandle(STD_OUTPUT_HANDLE, console);
  SetStdHandle(STD_ERROR_HANDLE, console);
  // The C runtime took its descriptors from the handles it found at the start (none).
  for (const int descriptor : {1, 2}) {
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), console, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) continue;
    const int opened = _open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_WRONLY | _O_BINARY);
    if (opened < 0) {
      CloseHandle(copy);
      continue;
    }
    if (opened != descriptor) {
      _dup2(opened, descriptor);
      _close(opened);
    }
  }
  // Alive to the program's end, as the streams they serve.
  static ConsoleBuffer output(console);
  static ConsoleBuffer errors(console);
  std::cout.rdbuf(&output);
  std::cerr.rdbuf(&errors);
  std::clog.rdbuf(&errors);
}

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
