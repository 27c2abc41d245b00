// How long the client's first move holds up its frame when IP.dat names the server: the match loop on
// the headless platform with the real TCP layer, unpaced, the move clicked in the sixth frame; the
// figure is the longest frame of the run, the median over runs. The names that do not resolve go
// through stand-in resolvers, so no query leaves the machine: one that never answers (the worst case:
// the frame waits out the 2000 ms connect deadline) and one that says at once that the name does not
// exist. "localhost" is resolved by the system from /etc/hosts, and a server listens on both families.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "app/game.h"
#include "app/game_state.h"
#include "app/match_loop.h"
#include "bench/figures.h"
#include "net/network_match.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/tcp.h"
#include "rules/board.h"

namespace tavolen::bench {
namespace {

namespace headless = platform::headless;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
constexpr int kFrames = 30;
constexpr int kClickFrame = 5;

// Result: a socket listening on [::]:port for IPv6 and IPv4 clients, on a port the system picks; -1
// when there is none. *port gets the port.
int ListenOnBothFamilies(int* port) {
  const int fd = socket(AF_INET6, SOCK_STREAM, 0);
  const int dualStack = 0;
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_any;
  socklen_t length = sizeof address;
  if (fd < 0 || setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &dualStack, sizeof dualStack) != 0 ||
      bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  *port = ntohs(address.sin6_port);
  return fd;
}

// Result: milliseconds of the longest frame of one run of the client's match loop with this IP.dat.
double LongestFrame(const char* line, int port) {
  headless::Reset();
  ResetGameState();
  platform::CloseAllNetWork();
  if (StartUp() != 0) return -1;
  modes.NetRole = 2;
  SetMatchPort(port);
  std::FILE* file = std::fopen("IP.dat", "w");
  if (file == nullptr) return -1;
  std::fprintf(file, "%s\r\n", line);
  std::fclose(file);
  double longest = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    auto& input = headless::Input();
    input.mouseButtons = frame == kClickFrame ? platform::kMouseLeft : 0;
    input.mouseX = 84 + 68 * 2;  // the cell (2, 3): Black's opening move
    input.mouseY = 79 + 68 * 3;
    const auto started = Clock::now();
    if (RunFrame() != 1) break;
    const std::chrono::duration<double, std::milli> took = Clock::now() - started;
    longest = took.count() > longest ? took.count() : longest;
  }
  platform::CloseAllNetWork();
  return longest;
}

struct Case {
  const char* figure;
  const char* line;
  platform::NetWorkResolver resolver;  // empty: the system's
  const char* budget;
  double limit;  // ms; 0 when there is none
};

void Report(const Case& entry, int port) {
  platform::SetNetWorkResolver(entry.resolver);
  std::vector<double> longest;
  for (int run = 0; run < kRuns; ++run) longest.push_back(LongestFrame(entry.line, port));
  platform::SetNetWorkResolver({});
  const double median = Median(longest);
  std::printf("%s: longest frame per run (ms):", entry.figure);
  for (const double value : longest) std::printf(" %.1f", value);
  std::printf("\n");
  PrintFigure(entry.figure, entry.budget,
              entry.limit > 0 ? MetIf(Largest(longest) <= entry.limit) : Met::NotApplicable,
              "%.1f ms (largest of %d runs %.1f ms)", median, kRuns, Largest(longest));
}

void NeverAnswers(const char*, platform::NetWorkResolution&) {
  std::this_thread::sleep_for(std::chrono::hours(1));  // the process ends first
}

void SaysItDoesNotExist(const char*, platform::NetWorkResolution& found) {
  std::snprintf(found.error, sizeof found.error, "Name or service not known");
}

}  // namespace
}  // namespace tavolen::bench

int main() {
  using namespace tavolen::bench;
  char directory[] = "/tmp/tavolen-connect-bench.XXXXXX";
  if (mkdtemp(directory) == nullptr || chdir(directory) != 0) return 1;
  int port = 0;
  const int server = ListenOnBothFamilies(&port);
  if (server < 0) {
    std::printf("connect_bench: no listening socket\n");
    return 1;
  }
  const Case cases[] = {
      {"first move, a name the resolver never answers: longest frame", "nosuch.invalid", NeverAnswers,
       "<= 2000 ms (the connect deadline)", 2000 + 50},
      {"first move, a name that does not exist: longest frame", "nosuch.invalid", SaysItDoesNotExist, "-", 0},
      {"first move, localhost (from /etc/hosts): longest frame", "localhost", {}, "-", 0},
      {"first move, ::1: longest frame", "::1", {}, "-", 0},
      {"first move, 127.0.0.1: longest frame", "127.0.0.1", {}, "-", 0},
  };
  for (const Case& entry : cases) Report(entry, port);
  close(server);
  std::remove("IP.dat");
  std::remove("Log.txt");
  rmdir(directory);
  return 0;
}
