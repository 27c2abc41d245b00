// The client reaching a local peer by an IPv6 address or a host name read from ./IP.dat, on the
// headless platform. No query leaves the machine: "localhost" comes from /etc/hosts, and the names that
// do not resolve or resolve slowly go through a resolver put in place of the system's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "net/match_state.h"
#include "net/network_match.h"
#include "platform/headless/headless.h"
#include "platform/log.h"
#include "platform/tcp.h"
#include "tests/net/loopback.h"
#include "tests/net/working_directory.h"

namespace tavolen::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace headless = platform::headless;

constexpr auto kConnectDeadline = 2000ms;

// The resolver a case puts in place.
enum class Resolver {
  System,        // the system's, which reads "localhost" from /etc/hosts
  NotFound,      // answers at once that the name does not exist
  NeverInTime,   // answers "::1" only after 10 s
  InTime,        // answers "::1" after 300 ms
  TwoAddresses,  // answers 127.0.0.1, then ::1
};

struct NameCase {
  const char* name;
  const char* line;  // the first line of IP.dat
  Resolver resolver;
  bool peerIPv6Only;   // the peer listens on ::1 alone, else on IPv6 and IPv4 (the case needs ::1)
  bool reaches;        // the move reaches the peer and the client keeps the connection
  const char* logged;  // a word of the one log line the connect leaves, or nullptr for none
  int resolutions;     // how often the stand-in resolver is asked
};

std::atomic<int> asked{0};

// Result: the stand-in for the case's resolver (empty for the system's).
platform::NetWorkResolver StandIn(Resolver resolver) {
  const auto answer = [](std::chrono::milliseconds after, std::initializer_list<const char*> addresses) {
    return [after, addresses = std::vector<const char*>(addresses)](const char*,
                                                                    platform::NetWorkResolution& found) {
      ++asked;
      std::this_thread::sleep_for(after);
      for (const char* address : addresses) std::strcpy(found.addresses[found.count++], address);
      if (found.count == 0) std::strcpy(found.error, "Name or service not known");
    };
  };
  switch (resolver) {
    case Resolver::NotFound:
      return answer(0ms, {});
    case Resolver::NeverInTime:
      return answer(10s, {"::1"});
    case Resolver::InTime:
      return answer(300ms, {"::1"});
    case Resolver::TwoAddresses:
      return answer(0ms, {"127.0.0.1", "::1"});
    case Resolver::System:
      break;
  }
  return {};
}

// Result: the number of lines logged so far.
int LoggedLines() {
  int lines = 0;
  for (const char* at = platform::LogContents(); *at != '\0'; ++at) lines += *at == '\n' ? 1 : 0;
  return lines;
}

Bytes MoveFrame(int column, int row) {
  const auto message = EncodeMoveMessage(column, row);
  return Frame(Bytes(message.begin(), message.end()));
}

class HostNameTest : public ::testing::TestWithParam<NameCase> {
 protected:
  void SetUp() override {
    headless::Reset();
    platform::CloseAllNetWork();
    ResetNetworkMatch();
    asked = 0;
  }
  void TearDown() override {
    platform::SetNetWorkResolver({});
    platform::CloseAllNetWork();
    ResetNetworkMatch();
  }

  ScratchWorkingDirectory directory_;
};

TEST_P(HostNameTest, TheFirstMoveReachesThePeerOrTheLogSaysWhyWithinTheDeadline) {
  const NameCase& entry = GetParam();
  const bool needsIPv6 = entry.peerIPv6Only || std::strchr(entry.line, ':') != nullptr;
  if (needsIPv6 && !HasIPv6Loopback()) GTEST_SKIP() << "the system has no IPv6 loopback address";
  const PeerSocket peer = PeerSocket::ListenOnBothFamilies(entry.peerIPv6Only);
  ASSERT_TRUE(peer.IsOpen());
  SetMatchPort(peer.Port());
  directory_.WriteFile("IP.dat", std::string(entry.line) + "\r\n");
  platform::SetNetWorkResolver(StandIn(entry.resolver));
  const int loggedBefore = LoggedLines();

  const auto started = Clock::now();
  ClientSendMove(2, 3);
  const auto took = Clock::now() - started;
  EXPECT_LT(took, kConnectDeadline + 1500ms) << "the frame stalled past the connect's deadline";

  EXPECT_EQ(asked, entry.resolutions);
  EXPECT_EQ(LoggedLines(), loggedBefore + (entry.logged != nullptr ? 1 : 0)) << platform::LogContents();
  if (entry.logged != nullptr) {
    EXPECT_NE(std::strstr(platform::LogContents(), entry.logged), nullptr) << platform::LogContents();
  }
  const PeerSocket accepted = peer.Accept(entry.reaches ? 3000ms : 100ms);
  if (entry.reaches) {
    EXPECT_NE(net_detail::ClientState().handle, -1);
    ASSERT_TRUE(accepted.IsOpen());
    EXPECT_EQ(accepted.Read(21), MoveFrame(2, 3));
    ClientSendMove(4, 5);
    EXPECT_EQ(accepted.Read(21), MoveFrame(4, 5)) << "the second move took another way";
    EXPECT_EQ(asked, entry.resolutions) << "a reused connection resolves nothing";
  } else {
    EXPECT_EQ(net_detail::ClientState().handle, -1);
    EXPECT_FALSE(accepted.IsOpen()) << "something connected";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HostNameTest,
    ::testing::Values(
        NameCase{"IPv6", "::1", Resolver::NotFound, false, true, nullptr, 0},
        NameCase{"IPv6InBrackets", "[::1]", Resolver::NotFound, true, true, nullptr, 0},
        NameCase{"Localhost", "localhost", Resolver::System, false, true, nullptr, 0},
        NameCase{"NameInTime", "late.invalid", Resolver::InTime, true, true, nullptr, 1},
        NameCase{"FirstAddressRefused", "both.invalid", Resolver::TwoAddresses, true, true, nullptr, 1},
        NameCase{"NameThatDoesNotResolve", "nosuch.invalid", Resolver::NotFound, false, false,
                 "does not resolve", 1},
        NameCase{"NameNeverInTime", "slow.invalid", Resolver::NeverInTime, false, false,
                 "did not resolve within 2000 ms", 1},
        NameCase{"Garbage", "not a host!", Resolver::NotFound, false, false, "neither", 0},
        NameCase{"NotAnIPv6Address", ":::1", Resolver::NotFound, false, false, "not an IPv6 address", 0}),
    [](const ::testing::TestParamInfo<NameCase>& entry) { return std::string(entry.param.name); });

}  // namespace
}  // namespace tavolen::testing
