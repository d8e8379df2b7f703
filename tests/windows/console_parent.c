// Starts a program as a console (cmd, PowerShell) starts a GUI program: from a console of its
// own, 200 columns wide, with no standard handles handed to the child; waits for it, then
// writes the lines the console shows to OUT, in UTF-8, and ends with the child's status.
// Built by the Wine check with MinGW-w64 (-municode).
//
//   console_parent.exe OUT PROGRAM [ARGUMENT]...
#include <windows.h>

#include <stdio.h>
#include <wchar.h>

// The command line for CreateProcessW: each argument quoted, as the C runtime splits it again
// (backslashes before a quote doubled, the quote escaped).
static void Append(wchar_t* line, size_t size, const wchar_t* argument) {
  size_t at = wcslen(line);
  if (at != 0 && at + 1 < size) line[at++] = L' ';
  if (at + 1 < size) line[at++] = L'"';
  size_t backslashes = 0;
  for (const wchar_t* c = argument; *c != L'\0' && at + 4 < size; ++c) {
    if (*c == L'\\') {
      ++backslashes;
    } else {
      if (*c == L'"') {
        for (size_t i = 0; i <= backslashes; ++i) line[at++] = L'\\';
      }
      backslashes = 0;
    }
    line[at++] = *c;
  }
  for (size_t i = 0; i < backslashes && at + 2 < size; ++i) line[at++] = L'\\';
  if (at + 1 < size) line[at++] = L'"';
  line[at] = L'\0';
}

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    fwprintf(stderr, L"usage: console_parent.exe OUT PROGRAM [ARGUMENT]...\n");
    return 2;
  }
  // A console of our own, not the terminal Wine may have handed over.
  FreeConsole();
  if (!AllocConsole()) return 3;
  HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                               OPEN_EXISTING, 0, NULL);
  const COORD size = {200, 300};
  SetConsoleScreenBufferSize(console, size);

  static wchar_t line[32768];
  for (int i = 2; i < argc; ++i) Append(line, sizeof line / sizeof line[0], argv[i]);
  STARTUPINFOW startup = {0};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;  // and all three null: none handed over
  PROCESS_INFORMATION process = {0};
  if (!CreateProcessW(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) return 4;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);

  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(console, &info)) return 5;
  FILE* out = _wfopen(argv[1], L"wb");
  if (out == NULL) return 6;
  static wchar_t row[256];
  static char bytes[1024];
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    const COORD from = {0, y};
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, row, info.dwSize.X, from, &read);
    while (read > 0 && row[read - 1] == L' ') --read;
    const int length = WideCharToMultiByte(CP_UTF8, 0, row, (int)read, bytes, sizeof bytes, NULL, NULL);
    fwrite(bytes, 1, (size_t)length, out);
    fputc('\n', out);
  }
  fclose(out);
  return (int)status;
}
