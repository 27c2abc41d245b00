// A host that floods a server with silent connections: a thread of its own opens connections from one
// loopback address at a steady rate, sends nothing on them and resets the oldest once it holds many, until
// it is stopped or its time runs out, so it ends by itself however the test goes.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace tavolen::testing {

class SilentFlood {
 public:
  // Starts connecting from source ("127.0.0.2") to 127.0.0.1:port, perSecond a second, for at most
  // longest (and so at most perSecond times longest connections).
  SilentFlood(const char* source, int port, int perSecond, std::chrono::milliseconds longest);
  ~SilentFlood();
  SilentFlood(const SilentFlood&) = delete;
  SilentFlood& operator=(const SilentFlood&) = delete;

  // Result: the connections started so far.
  int Started() const { return started_.load(); }
  // Stops the flood and resets every connection it still holds.
  void Stop();

 private:
  void Run(int port, int perSecond, std::chrono::milliseconds longest);

  std::string source_;
  std::atomic<int> started_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace tavolen::testing
