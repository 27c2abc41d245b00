// Launcher for start-up timing: notes CLOCK_REALTIME in microseconds since the epoch in a file, then
// replaces itself with the program, so the note is taken right before the program's exec.
//   exec_timed NOTE_FILE PROGRAM [ARGUMENTS...]
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s NOTE_FILE PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  std::FILE* note = std::fopen(argv[1], "w");
  if (note == nullptr) {
    std::fprintf(stderr, "exec_timed: cannot write %s: %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(note, "%lld\n", static_cast<long long>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000);
  std::fclose(note);
  execv(argv[2], argv + 2);
  std::fprintf(stderr, "exec_timed: cannot run %s: %s\n", argv[2], std::strerror(errno));
  return 127;
}
