#include "platform/port_mapping/dialogue_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/port_mapping/dialogue.h"

extern char** environ;

namespace tavolen::platform {
namespace {

// The dialogue's process starts with no signal blocked or caught, whatever the game's threads do.
int PrepareAttributes(posix_spawnattr_t& attributes) {
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  int result = posix_spawnattr_setsigmask(&attributes, &none);
  if (result == 0) result = posix_spawnattr_setsigdefault(&attributes, &all);
  if (result == 0) result = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  return result;
}

// The process gets its end of the channel as descriptor 3 and no other descriptor of the game's beyond
// the standard three (the listening socket, the display's connection and the single-copy lock stay
// the game's). Result: 0 or an errno value.
int PrepareDescriptors(posix_spawn_file_actions_t& actions, int childEnd) {
  if (childEnd == kDialogueChannel) {
    // dup2 onto itself would keep close-on-exec: clear it here; nothing else starts a process meanwhile.
    if (fcntl(childEnd, F_SETFD, 0) != 0) return errno;
  } else {
    const int result = posix_spawn_file_actions_adddup2(&actions, childEnd, kDialogueChannel);
    if (result != 0) return result;
  }
  return posix_spawn_file_actions_addclosefrom_np(&actions, kDialogueChannel + 1);
}

int Spawn(int port, int childEnd, pid_t& pid) {
  char portText[8];
  char gameText[16];
  std::snprintf(portText, sizeof portText, "%d", port);
  std::snprintf(gameText, sizeof gameText, "%d", static_cast<int>(getpid()));
  char self[] = "/proc/self/exe";
  char* const argv[] = {self, const_cast<char*>(kDialogueArgument), portText, gameText, nullptr};
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_init(&actions);
  int result = PrepareAttributes(attributes);
  if (result == 0) result = PrepareDescriptors(actions, childEnd);
  if (result == 0) result = posix_spawn(&pid, self, &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return result;
}

// Result: the kilobytes of the field named name ("VmData:") in /proc/self/status, or 0.
long StatusKilobytes(const char* name) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[128];
  long kilobytes = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, name, std::strlen(name)) == 0) std::sscanf(line + std::strlen(name), "%ld", &kilobytes);
  }
  std::fclose(status);
  return kilobytes;
}

void Limit(int resource, rlim_t value) {
  const rlimit limit{value, value};
  setrlimit(resource, &limit);
}

}  // namespace

int StartDialogueProcess(int port, DialogueProcess& process) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return errno;
  pid_t pid = -1;
  const int result = Spawn(port, ends[1], pid);
  close(ends[1]);
  if (result != 0) {
    close(ends[0]);
    return result;
  }
  process.pid = pid;
  process.channel = ends[0];
  return 0;
}

void EndDialogueProcess(DialogueProcess& process) {
  if (process.pid > 0) {
    kill(process.pid, SIGKILL);
    while (waitpid(process.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (process.channel >= 0) close(process.channel);
  process = DialogueProcess{};
}

void EnterDialogueLimits(pid_t game) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The game may have gone before the line above: its process is no longer the parent then.
  if (getppid() != game) _exit(1);
  Limit(RLIMIT_DATA, static_cast<rlim_t>(StatusKilobytes("VmData:") * 1024 + kDialogueDataBytes));
  Limit(RLIMIT_AS, static_cast<rlim_t>(StatusKilobytes("VmSize:") * 1024 + kDialogueAddressSpaceBytes));
  Limit(RLIMIT_CPU, kDialogueProcessorSeconds);
  Limit(RLIMIT_CORE, 0);
}

}  // namespace tavolen::platform
