// The dialogue's process on Windows: the game's own executable started by CreateProcessW, suspended,
// put into a job object that caps its committed memory and its processor time, kills it when the game's
// handle to the job closes (the game ended, however) and ends it at an unhandled exception instead of
// showing a box; only then does it run. Its channel is a named pipe, of which it inherits the one end
// (and no other handle of the game's); the game's end is read overlapped, so that the watch waits for
// the process's bytes and for its wake at once. The process is a GUI program like the game and creates
// no window, so nothing appears on the screen.
#include <windows.h>
#include <winsock2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/port_mapping.h"
#include "platform/port_mapping/dialogue.h"
#include "platform/port_mapping/dialogue_process.h"

namespace tavolen::platform {

struct DialogueProcess::Parts {
  HANDLE process = nullptr;
  HANDLE job = nullptr;
  HANDLE channel = INVALID_HANDLE_VALUE;  // the game's end of the pipe, overlapped
  HANDLE wake = nullptr;                  // auto-reset: set, it ends one Await
  HANDLE readDone = nullptr;
  HANDLE writeDone = nullptr;
  OVERLAPPED read{};
  bool reading = false;  // a read into inbox is under way
  bool ended = false;    // the channel has ended
  char inbox[512] = {};
  DWORD held = 0;  // bytes of inbox not taken yet, from offset on
  DWORD offset = 0;
};

namespace {

// Makes the pipe: the game's end (overlapped, not inherited) and the process's (inheritable).
// Result: 0 or a system error code.
DWORD MakePipe(HANDLE& gameEnd, HANDLE& processEnd) {
  static LONG made = 0;
  wchar_t name[96];
  std::swprintf(name, sizeof name / sizeof name[0], L"\\\\.\\pipe\\tavolen-router-dialogue-%lu-%ld",
                GetCurrentProcessId(), InterlockedIncrement(&made));
  gameEnd = CreateNamedPipeW(name, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                             PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                             4096, 4096, 0, nullptr);
  if (gameEnd == INVALID_HANDLE_VALUE) return GetLastError();
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  processEnd = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, &inherited, OPEN_EXISTING, 0, nullptr);
  if (processEnd != INVALID_HANDLE_VALUE) return 0;
  const DWORD error = GetLastError();
  CloseHandle(gameEnd);
  gameEnd = INVALID_HANDLE_VALUE;
  return error;
}

// Result: a job object under the limits of dialogue_process.h, or nullptr (the error in GetLastError).
HANDLE MakeJob() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_PROCESS_TIME |
                                            JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                            JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
  limits.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart = kDialogueProcessorSeconds * 10'000'000LL;
  limits.ProcessMemoryLimit = static_cast<SIZE_T>(kDialogueCommitBytes);
  if (SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) != 0)
    return job;
  const DWORD error = GetLastError();
  CloseHandle(job);
  SetLastError(error);
  return nullptr;
}

// The command line: the game's executable, the internal argument, the port and the inherited handle.
std::vector<wchar_t> CommandLine(const wchar_t* self, int port, HANDLE processEnd) {
  std::vector<wchar_t> line(std::wcslen(self) + 96);
  std::swprintf(line.data(), line.size(), L"\"%ls\" %hs %d %lld", self, kDialogueArgument, port,
                static_cast<long long>(reinterpret_cast<std::intptr_t>(processEnd)));
  return line;
}

// Creates the process suspended, inheriting processEnd alone. Result: 0 or a system error code.
DWORD CreateSuspended(int port, HANDLE processEnd, PROCESS_INFORMATION& started) {
  std::vector<wchar_t> self(32768);
  const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  if (length == 0 || length >= self.size()) return length == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER;
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> storage(size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  if (InitializeProcThreadAttributeList(attributes, 1, 0, &size) == 0) return GetLastError();
  DWORD error = 0;
  if (UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &processEnd,
                                sizeof processEnd, nullptr, nullptr) != 0) {
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    // No busy cursor over the game's window while the process starts.
    startup.StartupInfo.dwFlags = STARTF_FORCEOFFFEEDBACK;
    startup.lpAttributeList = attributes;
    std::vector<wchar_t> line = CommandLine(self.data(), port, processEnd);
    if (CreateProcessW(self.data(), line.data(), nullptr, nullptr, TRUE,
                       CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                       &startup.StartupInfo, &started) == 0) {
      error = GetLastError();
    }
  } else {
    error = GetLastError();
  }
  DeleteProcThreadAttributeList(attributes);
  return error;
}

// Runs the suspended process inside job. Result: 0 or a system error code (the process is gone then).
DWORD RunInJob(HANDLE job, const PROCESS_INFORMATION& started) {
  DWORD error = 0;
  if (AssignProcessToJobObject(job, started.hProcess) == 0 ||
      ResumeThread(started.hThread) == static_cast<DWORD>(-1)) {
    error = GetLastError();
    TerminateProcess(started.hProcess, 1);
    WaitForSingleObject(started.hProcess, INFINITE);
  }
  CloseHandle(started.hThread);
  return error;
}

void CloseIfOpen(HANDLE& handle) {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  handle = nullptr;
}

// Starts a read into inbox, or waits for the one under way: at most milliseconds, or until a wake.
void Receive(DialogueProcess::Parts& parts, int milliseconds) {
  if (!parts.reading) {
    parts.read = OVERLAPPED{};
    parts.read.hEvent = parts.readDone;
    ResetEvent(parts.readDone);
    DWORD got = 0;
    if (ReadFile(parts.channel, parts.inbox, sizeof parts.inbox, &got, &parts.read) != 0) {
      parts.held = got;
      parts.offset = 0;
      parts.ended = got == 0;
      return;
    }
    if (GetLastError() != ERROR_IO_PENDING) {
      parts.ended = true;
      return;
    }
    parts.reading = true;
  }
  const HANDLE events[2] = {parts.readDone, parts.wake};
  const DWORD wait = milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds);
  if (WaitForMultipleObjects(2, events, FALSE, wait) != WAIT_OBJECT_0) return;
  parts.reading = false;
  DWORD got = 0;
  parts.ended = GetOverlappedResult(parts.channel, &parts.read, &got, FALSE) == 0 || got == 0;
  parts.held = got;
  parts.offset = 0;
}

}  // namespace

DialogueProcess::DialogueProcess() : parts_(std::make_unique<Parts>()) {
  parts_->wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  parts_->readDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  parts_->writeDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

DialogueProcess::~DialogueProcess() {
  End();
  CloseIfOpen(parts_->wake);
  CloseIfOpen(parts_->readDone);
  CloseIfOpen(parts_->writeDone);
}

bool DialogueProcess::Ready() const {
  return parts_->wake != nullptr && parts_->readDone != nullptr && parts_->writeDone != nullptr;
}

int DialogueProcess::Start(int port) {
  HANDLE gameEnd = INVALID_HANDLE_VALUE;
  HANDLE processEnd = INVALID_HANDLE_VALUE;
  DWORD error = MakePipe(gameEnd, processEnd);
  if (error != 0) return static_cast<int>(error);
  HANDLE job = MakeJob();
  PROCESS_INFORMATION started{};
  error = job == nullptr ? GetLastError() : CreateSuspended(port, processEnd, started);
  if (error == 0) error = RunInJob(job, started);
  CloseHandle(processEnd);
  if (error != 0) {
    if (started.hProcess != nullptr) CloseHandle(started.hProcess);
    if (job != nullptr) CloseHandle(job);
    CloseHandle(gameEnd);
    return static_cast<int>(error);
  }
  parts_->process = started.hProcess;
  parts_->job = job;
  parts_->channel = gameEnd;
  parts_->ended = false;
  parts_->held = 0;
  return 0;
}

long DialogueProcess::Await(char* buffer, std::size_t size, int milliseconds) {
  if (parts_->held == 0 && !parts_->ended) Receive(*parts_, milliseconds);
  if (parts_->held == 0) return parts_->ended ? -1 : 0;
  const DWORD taken = parts_->held < size ? parts_->held : static_cast<DWORD>(size);
  if (taken == 0) return -1;  // the reader's buffer is full: as a channel that has ended
  std::memcpy(buffer, parts_->inbox + parts_->offset, taken);
  parts_->offset += taken;
  parts_->held -= taken;
  return static_cast<long>(taken);
}

void DialogueProcess::Wake() {
  SetEvent(parts_->wake);
}

void DialogueProcess::Say(const char* word) {
  if (parts_->channel == INVALID_HANDLE_VALUE) return;
  OVERLAPPED write{};
  write.hEvent = parts_->writeDone;
  ResetEvent(parts_->writeDone);
  DWORD put = 0;
  if (WriteFile(parts_->channel, word, static_cast<DWORD>(std::strlen(word)), &put, &write) != 0 ||
      GetLastError() != ERROR_IO_PENDING) {
    return;
  }
  // The pipe's buffer holds far more than the few words the game says; a process that reads nothing
  // must not hold the game's thread all the same.
  if (WaitForSingleObject(parts_->writeDone, 1000) != WAIT_OBJECT_0) CancelIoEx(parts_->channel, &write);
  GetOverlappedResult(parts_->channel, &write, &put, TRUE);
}

void DialogueProcess::End() {
  if (parts_->process != nullptr) {
    TerminateProcess(parts_->process, 1);
    WaitForSingleObject(parts_->process, INFINITE);
  }
  CloseIfOpen(parts_->process);
  CloseIfOpen(parts_->job);
  if (parts_->channel != INVALID_HANDLE_VALUE) {
    if (parts_->reading) {
      DWORD got = 0;
      CancelIoEx(parts_->channel, &parts_->read);
      GetOverlappedResult(parts_->channel, &parts_->read, &got, TRUE);
      parts_->reading = false;
    }
    CloseHandle(parts_->channel);
    parts_->channel = INVALID_HANDLE_VALUE;
  }
}

void DescribeSystemError(int code, char* text, std::size_t size) {
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      static_cast<DWORD>(code), 0, text, static_cast<DWORD>(size), nullptr);
  if (length == 0) {
    std::snprintf(text, size, "system error %d", code);
    return;
  }
  for (DWORD end = length;
       end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == '.'); --end) {
    text[end - 1] = '\0';
  }
}

int RunPortMappingDialogueWhenAsked(int argc, char** argv) {
  if (argc != 4 || std::strcmp(argv[1], kDialogueArgument) != 0) return -1;
  const int port = DialoguePortOf(argv[2]);
  char* end = nullptr;
  const long long handle = std::strtoll(argv[3], &end, 10);
  const auto channel = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle));
  // Only the game starts it so: with the port and the inherited end of the pipe.
  if (port == 0 || *end != '\0' || GetFileType(channel) != FILE_TYPE_PIPE) return -1;
  // No box of the system's for a failure of the process: it has no window, and the game watches it.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  WSADATA winsock;
  if (WSAStartup(MAKEWORD(2, 2), &winsock) != 0) return 1;
  const int status = RunRouterDialogue(port, reinterpret_cast<ChannelEnd>(channel));
  WSACleanup();
  return status;
}

}  // namespace tavolen::platform
