// The flood of silent connections as a program of its own, for the end-to-end tests:
//   net_silent_flood SOURCE PORT PER_SECOND SECONDS
// connects from the loopback address SOURCE to 127.0.0.1:PORT, PER_SECOND a second, for SECONDS, then
// prints how many connections it started.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/net/silent_flood.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: net_silent_flood SOURCE PORT PER_SECOND SECONDS\n");
    return 2;
  }
  const std::chrono::seconds longest(std::atoi(argv[4]));
  tavolen::testing::SilentFlood flood(argv[1], std::atoi(argv[2]), std::atoi(argv[3]), longest);
  std::this_thread::sleep_for(longest);
  flood.Stop();
  std::printf("%d connections started\n", flood.Started());
  return 0;
}
