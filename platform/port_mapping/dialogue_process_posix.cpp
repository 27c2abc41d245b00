// The dialogue's process on Linux: posix_spawn of /proc/self/exe with the channel, a socket pair, as
// descriptor 3, and resource limits the process sets on itself before it reads from the network.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/port_mapping.h"
#include "platform/port_mapping/dialogue.h"
#include "platform/port_mapping/dialogue_process.h"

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
  if (result == 0)
    result = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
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
    if (std::strncmp(line, name, std::strlen(name)) == 0)
      std::sscanf(line + std::strlen(name), "%ld", &kilobytes);
  }
  std::fclose(status);
  return kilobytes;
}

void Limit(int resource, rlim_t value) {
  const rlimit limit{value, value};
  setrlimit(resource, &limit);
}

}  // namespace

struct DialogueProcess::Parts {
  pid_t pid = -1;
  int channel = -1;        // the game's end of the channel
  int wake[2] = {-1, -1};  // a byte written to wake[1] ends Await
};

DialogueProcess::DialogueProcess() : parts_(std::make_unique<Parts>()) {
  if (pipe2(parts_->wake, O_CLOEXEC | O_NONBLOCK) != 0) parts_->wake[0] = parts_->wake[1] = -1;
}

DialogueProcess::~DialogueProcess() {
  End();
  for (const int end : parts_->wake) {
    if (end >= 0) close(end);
  }
}

bool DialogueProcess::Ready() const {
  return parts_->wake[0] >= 0;
}

int DialogueProcess::Start(int port) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return errno;
  pid_t pid = -1;
  const int result = Spawn(port, ends[1], pid);
  close(ends[1]);
  if (result != 0) {
    close(ends[0]);
    return result;
  }
  parts_->pid = pid;
  parts_->channel = ends[0];
  return 0;
}

long DialogueProcess::Await(char* buffer, std::size_t size, int milliseconds) {
  pollfd entries[2] = {{parts_->channel, POLLIN, 0}, {parts_->wake[0], POLLIN, 0}};
  poll(entries, 2, milliseconds);
  char drained[16];
  while (read(parts_->wake[0], drained, sizeof drained) > 0) {
  }
  if (entries[0].revents == 0) return 0;
  const ssize_t got = recv(parts_->channel, buffer, size, MSG_DONTWAIT);
  if (got > 0) return static_cast<long>(got);
  return got == 0 || (errno != EAGAIN && errno != EINTR) ? -1 : 0;
}

void DialogueProcess::Wake() {
  const char byte = 0;
  if (write(parts_->wake[1], &byte, 1) < 0) {
    // The pipe is full, so a wake is pending anyway.
  }
}

void DialogueProcess::Say(const char* word) {
  send(parts_->channel, word, std::strlen(word), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void DialogueProcess::End() {
  if (parts_->pid > 0) {
    kill(parts_->pid, SIGKILL);
    while (waitpid(parts_->pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (parts_->channel >= 0) close(parts_->channel);
  parts_->pid = -1;
  parts_->channel = -1;
}

void DescribeSystemError(int code, char* text, std::size_t size) {
  std::snprintf(text, size, "%s", std::strerror(code));
}

namespace {

// In the dialogue's process: dies with the game's process (or ends at once when that is already gone),
// and takes on the limits of dialogue_process.h.
void EnterDialogueLimits(pid_t game) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The game may have gone before the line above: its process is no longer the parent then.
  if (getppid() != game) _exit(1);
  if (kDialogueMemoryLimited) {
    Limit(RLIMIT_DATA, static_cast<rlim_t>(StatusKilobytes("VmData:") * 1024 + kDialogueDataBytes));
    Limit(RLIMIT_AS, static_cast<rlim_t>(StatusKilobytes("VmSize:") * 1024 + kDialogueAddressSpaceBytes));
  }
  Limit(RLIMIT_CPU, kDialogueProcessorSeconds);
  Limit(RLIMIT_CORE, 0);
}

}  // namespace

int RunPortMappingDialogueWhenAsked(int argc, char** argv) {
  if (argc != 4 || std::strcmp(argv[1], kDialogueArgument) != 0) return -1;
  const int port = DialoguePortOf(argv[2]);
  struct stat channel {};
  // Only the game starts it so: with the port, the game's process id and the channel open.
  if (port == 0 || fstat(kDialogueChannel, &channel) != 0 || !S_ISSOCK(channel.st_mode)) return -1;
  EnterDialogueLimits(static_cast<pid_t>(std::strtol(argv[3], nullptr, 10)));
  return RunRouterDialogue(port, kDialogueChannel);
}

}  // namespace tavolen::platform
