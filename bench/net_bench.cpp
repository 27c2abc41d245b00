// A move's way over loopback TCP: a server and a client process each run the match loop on the headless
// platform with the real TCP layer, every present waiting for the next 1/60 s tick as in the game. The
// player of each side moves as soon as its colour is to move. For every move the figures are: in which
// of the receiver's polling frames (frames that began with the sender's colour to move) that began
// after the move had been sent it was applied (1: the first, as it should), the time from the start of
// the sending frame to the start of the applying frame, and to the present that shows the move.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/net_peer.h"

namespace tavolen::bench {
namespace {

constexpr int kFramesPerSide = 720;  // 12 s at 60 frames a second
constexpr int kReadyTimeoutMs = 10'000;
constexpr int kRunTimeoutSeconds = kFramesPerSide / 60 + 30;
constexpr const char* kServerEvents = "server.events";
constexpr const char* kClientEvents = "client.events";

// Result: a TCP port on 127.0.0.1 that was free a moment ago, or -1.
int FreeLoopbackPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = -1;
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(probe);
  return port;
}

// Result: the child's process id, or -1. The child runs one side and ends with its result.
pid_t StartPeer(const PeerOptions& options, int closeInChild) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child != 0) return child;
  if (closeInChild >= 0) close(closeInChild);
  std::_Exit(RunPeer(options));
}

// Result: 1 when a byte arrived on descriptor within the timeout.
int AwaitByte(int descriptor, int timeoutMs) {
  pollfd ready{descriptor, POLLIN, 0};
  char byte = 0;
  return poll(&ready, 1, timeoutMs) == 1 && read(descriptor, &byte, 1) == 1 ? 1 : 0;
}

// Waits for a child to end, ending it with SIGKILL past the deadline. Result: 1 when it ended with 0.
int AwaitPeer(pid_t child, std::time_t deadline) {
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::time(nullptr) > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return 0;
    }
    usleep(20'000);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
}

std::vector<MoveEvent> ReadEvents(const std::string& path) {
  std::vector<MoveEvent> events;
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return events;
  MoveEvent event;
  while (ReadMoveEvent(file, &event) == 1) events.push_back(event);
  std::fclose(file);
  return events;
}

// Result: which of the receiver's polling frames begun after the move was surely sent (the sender's
// present) applied it: 1 for the first; kRecentPolls when none of the noted ones was early enough.
int PollingFramesUntilApplied(const MoveEvent& sent, const MoveEvent& applied) {
  int missed = 0;
  for (auto start = applied.pollStarts.begin() + 1; start != applied.pollStarts.end(); ++start) {
    missed += *start > sent.shownAt ? 1 : 0;
  }
  return missed + 1;
}

struct Direction {
  const char* name;
  std::vector<double> frames;
  std::vector<double> toFrame;   // ms from the start of the sending frame to the start of the applying one
  std::vector<double> toScreen;  // ms from the start of the sending frame to the present showing the move
};

// Result: nanoseconds as milliseconds.
double Milliseconds(std::int64_t nanoseconds) {
  return static_cast<double>(nanoseconds) / 1e6;
}

// Pairs each move one side sent with the other side's applying of it (the first move, which also opens
// the connection, is left out).
void Pair(const std::vector<MoveEvent>& sender, const std::vector<MoveEvent>& receiver,
          Direction& direction) {
  for (const MoveEvent& sent : sender) {
    if (sent.sent != 1 || sent.index == 0) continue;
    for (const MoveEvent& applied : receiver) {
      if (applied.index != sent.index || applied.sent != 0) continue;
      direction.frames.push_back(PollingFramesUntilApplied(sent, applied));
      direction.toFrame.push_back(Milliseconds(applied.frameStart - sent.frameStart));
      direction.toScreen.push_back(Milliseconds(applied.shownAt - sent.frameStart));
    }
  }
}

void Report(const Direction& direction) {
  std::printf(
      "%s: %zu moves; applied in polling frame: median %.0f, max %.0f; ms from the sending frame to "
      "the applying frame: median %.1f, max %.1f; to the present showing it: median %.1f, max %.1f\n",
      direction.name, direction.frames.size(), Median(direction.frames), Largest(direction.frames),
      Median(direction.toFrame), Largest(direction.toFrame), Median(direction.toScreen),
      Largest(direction.toScreen));
  char name[128];
  std::snprintf(name, sizeof name, "network %s: frames until the peer applies a move", direction.name);
  PrintFigure(name, "<= 1 frame", MetIf(!direction.frames.empty() && Largest(direction.frames) <= 1),
              "median %.0f, max %.0f (%zu moves)", Median(direction.frames), Largest(direction.frames),
              direction.frames.size());
  std::snprintf(name, sizeof name, "network %s: sending frame to applying frame", direction.name);
  PrintFigure(name, "- (the peer's next frame: 0-16.7 ms)", Met::NotApplicable, "median %.1f ms, max %.1f ms",
              Median(direction.toFrame), Largest(direction.toFrame));
  std::snprintf(name, sizeof name, "network %s: sending frame to the move shown", direction.name);
  PrintFigure(name, "-", Met::NotApplicable, "median %.1f ms, max %.1f ms", Median(direction.toScreen),
              Largest(direction.toScreen));
}

// Runs the server, and the client once the server listens; each writes its events to its path.
// Result: 0 when both sides ran their match.
int RunBothSides(const std::string& serverPath, const std::string& clientPath, int port) {
  int ready[2];
  if (pipe(ready) != 0) return 1;
  const pid_t server =
      StartPeer(PeerOptions{1, port, kFramesPerSide, ready[1], 20240601, serverPath.c_str()}, ready[0]);
  close(ready[1]);
  const bool listening = server > 0 && AwaitByte(ready[0], kReadyTimeoutMs) == 1;
  close(ready[0]);
  const pid_t client =
      listening ? StartPeer(PeerOptions{0, port, kFramesPerSide, -1, 19700101, clientPath.c_str()}, -1) : -1;
  const std::time_t deadline = std::time(nullptr) + kRunTimeoutSeconds;
  const int clientRan = client > 0 ? AwaitPeer(client, deadline) : 0;
  const int serverRan = server > 0 ? AwaitPeer(server, deadline) : 0;
  if (clientRan == 1 && serverRan == 1) return 0;
  std::printf("net_bench: the %s did not run its match\n", serverRan == 0 ? "server" : "client");
  return 1;
}

void ReportMatch(const std::string& serverPath, const std::string& clientPath) {
  const std::vector<MoveEvent> serverEvents = ReadEvents(serverPath);
  const std::vector<MoveEvent> clientEvents = ReadEvents(clientPath);
  Direction toServer{"client to server", {}, {}, {}};
  Direction toClient{"server to client", {}, {}, {}};
  Pair(clientEvents, serverEvents, toServer);
  Pair(serverEvents, clientEvents, toClient);
  Report(toServer);
  Report(toClient);
}

// Result: 0 when both sides ran and their figures were printed.
int RunMatch(const std::string& directory, int port) {
  const std::string serverPath = directory + "/" + kServerEvents;
  const std::string clientPath = directory + "/" + kClientEvents;
  if (RunBothSides(serverPath, clientPath, port) != 0) return 1;
  ReportMatch(serverPath, clientPath);
  return 0;
}

// Result: 0 when the address file for the client was written.
int WriteAddressFile() {
  std::FILE* file = std::fopen("IP.dat", "w");
  if (file == nullptr) return 1;
  std::fputs("127.0.0.1\n", file);
  return std::fclose(file) == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tavolen::bench

int main() {
  using namespace tavolen::bench;
  char directory[] = "/tmp/tavolen-net-bench.XXXXXX";
  if (mkdtemp(directory) == nullptr || chdir(directory) != 0 || WriteAddressFile() != 0) {
    std::printf("net_bench: no working directory\n");
    return 1;
  }
  const int port = FreeLoopbackPort();
  std::printf("net_bench: loopback port %d, %d frames a side at 60 frames a second\n", port, kFramesPerSide);
  const int result = port > 0 ? RunMatch(directory, port) : 1;
  for (const char* file : {"IP.dat", kServerEvents, kClientEvents}) std::remove(file);
  if (chdir("/") == 0) rmdir(directory);
  return result;
}
