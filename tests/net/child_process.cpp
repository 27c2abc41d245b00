/*
 * Starts the running executable once more as a child and then either collects its exit status or
 * kills it, with one implementation for Windows and one for POSIX. The constructor sets started_
 * only after the spawn succeeds, so a failed start leaves an object whose other methods do nothing
 * or return -1. From then on started_ means that the child still has to be released: WaitForExit
 * clears it once it has collected the status, and the destructor acts only while it is set.
 */
#include "tests/net/child_process.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <thread>

#ifndef _WIN32
extern char** environ;
#endif

namespace tavolen::testing {

#ifdef _WIN32

namespace {

// Result: the argument quoted for a Windows command line.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  for (wchar_t c : argument) {
    if (c == L'"') quoted += L'\\';
    quoted += c;
  }
  return quoted + L"\"";
}

std::wstring Wide(const std::string& text) {
  return std::wstring(text.begin(), text.end());
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
  wchar_t program[MAX_PATH] = L"";
  if (GetModuleFileNameW(nullptr, program, MAX_PATH) == 0) return;
  std::wstring commandLine = Quoted(program);
  for (const std::string& argument : arguments) commandLine += L" " + Quoted(Wide(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info))
    return;
  // Only the process handle is kept; the thread handle would otherwise stay open.
  CloseHandle(info.hThread);
  process_ = reinterpret_cast<std::intptr_t>(info.hProcess);
  started_ = true;
}

ChildProcess::~ChildProcess() {
  if (!started_) return;
  auto* process = reinterpret_cast<HANDLE>(process_);
  TerminateProcess(process, 1);
  WaitForSingleObject(process, 5000);
  CloseHandle(process);
}

int ChildProcess::WaitForExit(std::chrono::steady_clock::time_point deadline) {
  if (!started_) return -1;
  auto* process = reinterpret_cast<HANDLE>(process_);
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // A deadline already past gives a negative count, and -1 cast to DWORD would be INFINITE;
  // clamped to 0, the call just polls once.
  if (WaitForSingleObject(process, static_cast<DWORD>(std::max<long long>(0, left.count()))) != WAIT_OBJECT_0)
    return -1;
  DWORD status = 0;
  GetExitCodeProcess(process, &status);
  CloseHandle(process);
  started_ = false;
  return static_cast<int>(status);
}

#else

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
  std::string program = "/proc/self/exe";
  std::vector<char*> argv{program.data()};
  // posix_spawn wants mutable char pointers. The copies are complete before any pointer is taken,
  // as a growing vector could move the strings.
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return;
  process_ = pid;
  started_ = true;
}

ChildProcess::~ChildProcess() {
  if (!started_) return;
  ::kill(static_cast<pid_t>(process_), SIGKILL);
  ::waitpid(static_cast<pid_t>(process_), nullptr, 0);
}

int ChildProcess::WaitForExit(std::chrono::steady_clock::time_point deadline) {
  while (started_ && std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // WNOHANG returns 0 while the child runs. Success reaps it, after which the id may belong to
    // another process, so started_ must be cleared.
    if (::waitpid(static_cast<pid_t>(process_), &status, WNOHANG) == static_cast<pid_t>(process_)) {
      started_ = false;
      // A child ended by a signal reports as in a shell: SIGKILL, 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

#endif

}  // namespace tavolen::testing
