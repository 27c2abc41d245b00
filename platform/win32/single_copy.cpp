// One copy of the game per desktop session: a named mutex in the session's own namespace ("Local\"),
// made after the window title. The system drops it when the process ends, however it ends.
#include <windows.h>

#include <string>

#include "platform/core/os.h"
#include "platform/log.h"
#include "platform/win32/wide_text.h"

namespace tavolen::platform::os {
namespace {

HANDLE lockMutex = nullptr;

// Result: the mutex's name for the title (a backslash would name a namespace, so it becomes '_').
std::wstring LockName(const char* title) {
  std::wstring name = L"Local\\tavolen-single-copy-" + win32::WideText(title);
  for (std::size_t i = 6; i < name.size(); ++i) {
    if (name[i] == L'\\') name[i] = L'_';
  }
  return name;
}

}  // namespace

bool TakeSingleCopyLock(const char* title) {
  ReleaseSingleCopyLock();
  HANDLE mutex = CreateMutexW(nullptr, FALSE, LockName(title).c_str());
  const DWORD error = GetLastError();
  // A mutex of that name made by another user of this session cannot be opened, but it is there.
  if (mutex == nullptr && error == ERROR_ACCESS_DENIED) return false;
  if (mutex == nullptr) {
    // The name is held by another kind of object: the game starts all the same.
    LogLine("single-copy lock: no mutex (error %lu); starting without it", static_cast<unsigned long>(error));
    return true;
  }
  if (error == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return false;
  }
  lockMutex = mutex;
  return true;
}

void ReleaseSingleCopyLock() {
  if (lockMutex != nullptr) CloseHandle(lockMutex);
  lockMutex = nullptr;
}

}  // namespace tavolen::platform::os
