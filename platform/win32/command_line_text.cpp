// A Windows program of the GUI subsystem has no console of its own: its standard streams go somewhere
// only when the starter redirected them. Otherwise the text goes to the console of the program that
// started the game (a command prompt) and, when there is none (Explorer, a shortcut), to a message box.
#include <windows.h>

#include <string>

#include "platform/command_line_text.h"
#include "platform/win32/wide_text.h"

namespace tavolen::platform {
namespace {

// Result: true when all of text was written to handle: a console, a file or a pipe.
bool WriteAll(HANDLE handle, const std::string& text) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(handle, &mode) != 0) {
    const std::wstring wide = win32::WideText(text.c_str());
    const auto length = static_cast<DWORD>(wide.size());
    return WriteConsoleW(handle, wide.data(), length, &written, nullptr) != 0 && written == length;
  }
  const auto length = static_cast<DWORD>(text.size());
  return WriteFile(handle, text.data(), length, &written, nullptr) != 0 && written == length;
}

// Result: true when the text went to the starter's console.
bool WriteToParentConsole(const std::string& text) {
  if (AttachConsole(ATTACH_PARENT_PROCESS) == 0) return false;
  HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  // The command prompt has shown its next prompt already: the text begins on a line of its own.
  const bool shown = WriteAll(console, "\n" + text);
  if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
  FreeConsole();
  return shown;
}

}  // namespace

void ShowCommandLineText(const char* text, bool complaint) {
  std::string lines = text;
  if (lines.empty() || lines.back() != '\n') lines += '\n';
  if (WriteAll(GetStdHandle(complaint ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE), lines)) return;
  if (WriteToParentConsole(lines)) return;
  const UINT icon = complaint ? MB_ICONERROR : MB_ICONINFORMATION;
  MessageBoxW(nullptr, win32::WideText(text).c_str(), L"Tavolen", MB_OK | icon | MB_SETFOREGROUND);
}

}  // namespace tavolen::platform
