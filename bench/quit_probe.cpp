// Helper of the end-to-end driver (e2e_bench.sh) for the server's way out of a network match: a plain
// TCP client that plays Black's first move, a burst of plain connects, and the stopwatch from the
// release of Return on the quit box to the "切断しました" notice in the window.
//   quit_probe hold PORT            connects to 127.0.0.1:PORT, sends the move (2, 3), prints "held",
//                                   and keeps the connection until its standard input ends
//   quit_probe burst PORT COUNT     connects COUNT times, one after another, then closes them all;
//                                   prints the milliseconds of the connects and how many took > 0.5 s
//   quit_probe notice WINDOW        notes the window's strip where the notice goes, releases Return
//                                   (xdotool) and prints the milliseconds from the release's arrival
//                                   until the strip changes
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

extern char** environ;

namespace {

// Result: CLOCK_MONOTONIC now, in nanoseconds.
std::int64_t Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

double Milliseconds(std::int64_t nanoseconds) {
  return static_cast<double>(nanoseconds) / 1e6;
}

// Result: a socket connected (blocking) to 127.0.0.1:port, or -1.
int ConnectLoopback(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Result: 0 when the connection was made and held until standard input ended.
int Hold(int port) {
  const int fd = ConnectLoopback(port);
  if (fd < 0) return 1;
  const std::uint8_t move[21] = {17, 0, 0, 0, '2', '3'};
  if (send(fd, move, sizeof move, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof move)) return 1;
  std::puts("held");
  std::fflush(stdout);
  char sink[64];
  while (read(STDIN_FILENO, sink, sizeof sink) > 0) {
  }
  close(fd);
  return 0;
}

// Result: 0 when every connect succeeded.
int Burst(int port, int count) {
  std::vector<int> sockets;
  int slow = 0;
  const std::int64_t started = Now();
  for (int i = 0; i < count; ++i) {
    const std::int64_t before = Now();
    const int fd = ConnectLoopback(port);
    if (fd < 0) break;
    sockets.push_back(fd);
    slow += Now() - before > 500'000'000 ? 1 : 0;
  }
  const std::int64_t took = Now() - started;
  for (const int fd : sockets) close(fd);
  std::printf("%.1f %d %zu\n", Milliseconds(took), slow, sockets.size());
  return static_cast<int>(sockets.size()) == count ? 0 : 1;
}

// The strip of the window where the notice is drawn: x 0 to 119, y 16 to 33.
struct Strip {
  std::vector<unsigned long> pixels;

  static Strip Take(Display* display, Window window) {
    Strip strip;
    XImage* image = XGetImage(display, window, 0, 16, 120, 18, AllPlanes, ZPixmap);
    if (image == nullptr) return strip;
    for (int y = 0; y < 18; ++y) {
      for (int x = 0; x < 120; ++x) strip.pixels.push_back(XGetPixel(image, x, y));
    }
    XDestroyImage(image);
    return strip;
  }
};

// Result: the number of pixels that differ (all of them when one strip could not be read).
int Differing(const Strip& a, const Strip& b) {
  if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 120 * 18;
  int differing = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i] ? 1 : 0;
  return differing;
}

// Starts xdotool releasing Return. Result: its process id, or -1.
pid_t StartReleasingReturn() {
  char program[] = "xdotool";
  char keyup[] = "keyup";
  char key[] = "Return";
  char* arguments[] = {program, keyup, key, nullptr};
  pid_t child = 0;
  return posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) == 0 ? child : -1;
}

// Result: true when the display has delivered a key release on the window to this client too (the X
// server sends it to every client that asked, the game among them).
bool ReleaseSeen(Display* display) {
  bool seen = false;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    seen = seen || event.type == KeyRelease;
  }
  return seen;
}

// Result: 0 when the notice appeared within 20 s of the release. The stopwatch starts when the release
// reaches this client, so xdotool's own start-up is not counted.
int Notice(Window window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  XSelectInput(display, window, KeyReleaseMask);
  const Strip before = Strip::Take(display, window);
  const pid_t xdotool = StartReleasingReturn();
  // The notice's text covers far more pixels than a stray change would.
  constexpr int kNoticePixels = 50;
  const std::int64_t started = Now();
  std::int64_t released = 0;
  double took = -1;
  while (xdotool > 0 && took < 0 && Now() - started < 20'000'000'000) {
    if (released == 0 && ReleaseSeen(display)) released = Now();
    if (released != 0 && Differing(before, Strip::Take(display, window)) > kNoticePixels)
      took = Milliseconds(Now() - released);
    usleep(500);
  }
  XCloseDisplay(display);
  if (xdotool > 0) waitpid(xdotool, nullptr, 0);
  if (took < 0) return 1;
  std::printf("%.1f\n", took);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "hold") == 0) return Hold(std::atoi(argv[2]));
  if (argc == 4 && std::strcmp(argv[1], "burst") == 0) return Burst(std::atoi(argv[2]), std::atoi(argv[3]));
  if (argc == 3 && std::strcmp(argv[1], "notice") == 0)
    return Notice(static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
  std::fprintf(stderr, "usage: %s hold PORT | burst PORT COUNT | notice WINDOW\n", argv[0]);
  return 2;
}
