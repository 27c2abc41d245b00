// The TCP layer over loopback, against plain sockets as the far end.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/tcp.h"
#include "platform/tcp/admission.h"
#include "tests/net/loopback.h"

namespace tavolen::testing {
namespace {

using namespace std::chrono_literals;
using platform::CloseAllNetWork;
using platform::CloseNetWork;
using platform::ConnectNetWork;
using platform::GetNetWorkDataLength;
using platform::IPv4Address;
using platform::ListenNetWork;
using platform::NetWorkRecv;
using platform::NetWorkSend;
using platform::NextAcceptedNetWork;
using platform::NextLostNetWork;

constexpr IPv4Address kLoopback{{127, 0, 0, 1}};

std::string Take(int handle, int count) {
  std::string bytes(static_cast<std::size_t>(count), '\0');
  if (NetWorkRecv(handle, bytes.data(), count) != 0) return "<failed>";
  return bytes;
}

// Result: how often the log mentions text.
int LogMentions(const char* text) {
  int found = 0;
  for (const char* at = platform::LogContents(); (at = std::strstr(at, text)) != nullptr;
       at += std::strlen(text)) {
    ++found;
  }
  return found;
}

class TcpLayerTest : public ::testing::Test {
 protected:
  void SetUp() override { CloseAllNetWork(); }
  void TearDown() override { CloseAllNetWork(); }

  // Listens on a free port and connects one plain client. Result: the layer's handle for it, or -1.
  int AcceptOneClient() {
    if (ListenNetWork(0) != 0) return -1;
    client_ = PeerSocket::Connect(LayerListeningPort());
    int handle = -1;
    ServiceUntil([&] { return (handle = NextAcceptedNetWork()) != -1; });
    return handle;
  }

  PeerSocket client_;
};

TEST_F(TcpLayerTest, FrameArrivingByteByByteCountsOnlyOnceWhole) {
  const int handle = AcceptOneClient();
  ASSERT_GE(handle, 0);
  const Bytes frame = Frame("0123456789abcdefg");
  for (std::size_t i = 0; i + 1 < frame.size(); ++i) {
    ASSERT_TRUE(client_.Send({frame[i]}));
    ServiceFor(2ms);
    ASSERT_EQ(GetNetWorkDataLength(handle), 0) << "after " << i + 1 << " bytes";
    ASSERT_EQ(NetWorkRecv(handle, nullptr, 0), 0);
  }
  ASSERT_TRUE(client_.Send({frame.back()}));
  ASSERT_TRUE(ServiceUntil([&] { return GetNetWorkDataLength(handle) == 17; }));
  EXPECT_EQ(Take(handle, 17), "0123456789abcdefg");
  EXPECT_EQ(GetNetWorkDataLength(handle), 0);
}

TEST_F(TcpLayerTest, TwoFramesAtOnceAreTakenAcrossTheirBoundary) {
  const int handle = AcceptOneClient();
  ASSERT_GE(handle, 0);
  Bytes both = Frame("abc");
  const Bytes second = Frame("defgh");
  both.insert(both.end(), second.begin(), second.end());
  ASSERT_TRUE(client_.Send(both));
  ASSERT_TRUE(ServiceUntil([&] { return GetNetWorkDataLength(handle) == 8; }));
  char untouched[16] = "xxxxxxxxx";
  EXPECT_EQ(NetWorkRecv(handle, untouched, 9), -1);
  EXPECT_EQ(NetWorkRecv(handle, untouched, -1), -1);
  EXPECT_STREQ(untouched, "xxxxxxxxx");
  EXPECT_EQ(GetNetWorkDataLength(handle), 8);
  EXPECT_EQ(Take(handle, 2), "ab");
  EXPECT_EQ(Take(handle, 6), "cdefgh");
  EXPECT_EQ(GetNetWorkDataLength(handle), 0);
}

TEST_F(TcpLayerTest, LongStreamKeepsOrderWhileTheReaderFillsAndDrains) {
  const int handle = AcceptOneClient();
  ASSERT_GE(handle, 0);
  // More than the layer buffers: it must stop reading when full and go on once payload is taken.
  constexpr int kFrames = 40;
  constexpr int kPayload = 1000;
  Bytes stream;
  std::string expected;
  for (int f = 0; f < kFrames; ++f) {
    std::string payload(kPayload, '\0');
    for (int i = 0; i < kPayload; ++i)
      payload[static_cast<std::size_t>(i)] = static_cast<char>('A' + (f * 7 + i) % 26);
    expected += payload;
    const Bytes frame = Frame(payload);
    stream.insert(stream.end(), frame.begin(), frame.end());
  }
  ASSERT_TRUE(client_.Send(stream));  // fits the loopback socket buffers
  std::string received;
  ServiceUntil([&] {
    const int waiting = GetNetWorkDataLength(handle);
    if (waiting > 0) received += Take(handle, std::min(waiting, 3000));
    return received.size() >= expected.size();
  });
  EXPECT_EQ(received.size(), expected.size());
  EXPECT_TRUE(received == expected);
}

TEST_F(TcpLayerTest, FramesAreTakenOneAtATimeAndTheRestOfALongOneIsDropped) {
  const int handle = AcceptOneClient();
  ASSERT_GE(handle, 0);
  Bytes stream;
  for (const Bytes& frame :
       {Frame("abc"), Frame(""), Frame("defgh"), Frame(std::string(300, 'x')), Frame("z")})
    stream.insert(stream.end(), frame.begin(), frame.end());
  ASSERT_TRUE(client_.Send(stream));
  ASSERT_TRUE(ServiceUntil([&] { return GetNetWorkDataLength(handle) == 309; }));
  EXPECT_EQ(platform::GetNetWorkFrameLength(handle), 3);
  std::array<char, 257> buffer{};
  EXPECT_EQ(platform::NetWorkRecvFrame(handle, buffer.data(), 256), 3);
  EXPECT_STREQ(buffer.data(), "abc");
  EXPECT_EQ(platform::GetNetWorkFrameLength(handle), 5) << "a frame without payload is passed over";
  EXPECT_EQ(Take(handle, 2), "de");
  EXPECT_EQ(platform::GetNetWorkFrameLength(handle), 3) << "what the byte-wise receive left of the frame";
  EXPECT_EQ(platform::NetWorkRecvFrame(handle, buffer.data(), 256), 3);
  EXPECT_EQ(std::string(buffer.data(), 3), "fgh");
  EXPECT_EQ(platform::GetNetWorkFrameLength(handle), 300);
  buffer.fill('\0');
  EXPECT_EQ(platform::NetWorkRecvFrame(handle, buffer.data(), 256), 256);
  EXPECT_EQ(std::string(buffer.data()), std::string(256, 'x'));
  EXPECT_EQ(GetNetWorkDataLength(handle), 1) << "the rest of the long frame was not dropped";
  EXPECT_EQ(platform::NetWorkRecvFrame(handle, buffer.data(), -1), -1);
  EXPECT_EQ(platform::NetWorkRecvFrame(handle, buffer.data(), 256), 1);
  EXPECT_EQ(buffer[0], 'z');
  EXPECT_EQ(platform::GetNetWorkFrameLength(handle), 0);
  EXPECT_EQ(platform::NetWorkRecvFrame(handle, buffer.data(), 256), -1) << "no frame waits";
}

// Calls done() every millisecond, for at most 3 s, without ServiceNetwork: only the operations done()
// calls service the layer. Result: the last value of done().
template <typename Done>
bool WithoutTheServiceUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST_F(TcpLayerTest, NewsGatheredOutsideTheServiceCountsOnceWhetherAskedForOrNot) {
  ASSERT_EQ(ListenNetWork(0), 0);
  platform::ServiceNetwork();
  EXPECT_EQ(platform::NetworkNewsWaiting(), 0);
  client_ = PeerSocket::Connect(LayerListeningPort());
  // Any other operation services the layer too; the accept it makes is news until the next service.
  std::array<platform::NetworkSocket, 4> sockets{};
  ASSERT_TRUE(WithoutTheServiceUntil([&] {
    GetNetWorkDataLength(-1);
    return platform::NetworkWaitDescriptors(sockets.data(), 4) == 2;
  }));
  EXPECT_EQ(platform::NetworkNewsWaiting(), 1) << "asking took the news away";
  platform::ServiceNetwork();
  EXPECT_EQ(platform::NetworkNewsWaiting(), 0);
  GetNetWorkDataLength(-1);
  EXPECT_EQ(platform::NetworkNewsWaiting(), 0) << "an accept nobody asked for counted again";

  // A frame that completes inside an operation is news; one that completes inside the service is not.
  const int handle = NextAcceptedNetWork();
  ASSERT_GE(handle, 0);
  ASSERT_TRUE(client_.Send(Frame("one")));
  ASSERT_TRUE(WithoutTheServiceUntil([&] { return GetNetWorkDataLength(handle) == 3; }));
  EXPECT_EQ(platform::NetworkNewsWaiting(), 1);
  platform::ServiceNetwork();
  ASSERT_TRUE(client_.Send(Frame("two")));
  AwaitLayerSockets(3000ms);  // the frame has reached the socket; only the service reads it
  platform::ServiceNetwork();
  EXPECT_EQ(GetNetWorkDataLength(handle), 6);
  EXPECT_EQ(platform::NetworkNewsWaiting(), 0);

  client_ = PeerSocket();
  int lost = -1;
  ASSERT_TRUE(WithoutTheServiceUntil([&] { return (lost = NextLostNetWork()) != -1; }));
  EXPECT_EQ(lost, handle);
  EXPECT_EQ(platform::NetworkNewsWaiting(), 1);
}

TEST_F(TcpLayerTest, FrameAtTheLengthCapIsReceived) {
  const int handle = AcceptOneClient();
  ASSERT_GE(handle, 0);
  ASSERT_TRUE(client_.Send(Frame(std::string(4096, 'z'))));
  ASSERT_TRUE(ServiceUntil([&] { return GetNetWorkDataLength(handle) == 4096; }));
  EXPECT_EQ(Take(handle, 4096), std::string(4096, 'z'));
}

class OversizedLengthTest : public TcpLayerTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(OversizedLengthTest, ClosesTheConnectionAndKeepsWhatCameBefore) {
  const int handle = AcceptOneClient();
  ASSERT_GE(handle, 0);
  const std::uint32_t length = GetParam();
  Bytes bytes = Frame("ok");
  bytes.insert(bytes.end(),
               {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)});
  bytes.insert(bytes.end(), 64, 0x55);
  const int loggedBefore = LogMentions("announced a frame");
  ASSERT_TRUE(client_.Send(bytes));
  int lost = -1;
  ASSERT_TRUE(ServiceUntil([&] { return (lost = NextLostNetWork()) != -1; }));
  EXPECT_EQ(lost, handle);
  EXPECT_EQ(LogMentions("announced a frame"), loggedBefore + 1);
  EXPECT_TRUE(client_.SeesClosed());
  EXPECT_EQ(GetNetWorkDataLength(handle), 2);
  EXPECT_EQ(Take(handle, 2), "ok");
  EXPECT_EQ(NetWorkSend(handle, "x", 1), -1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, OversizedLengthTest, ::testing::Values(4097u, 0x7FFFFFFFu, 0xFFFFFFFFu));

TEST_F(TcpLayerTest, PeerClosingIsReportedOnceAndTheDataStays) {
  const int handle = AcceptOneClient();
  ASSERT_GE(handle, 0);
  ASSERT_TRUE(client_.Send(Frame("last words")));
  client_ = PeerSocket();
  int lost = -1;
  ASSERT_TRUE(ServiceUntil([&] { return (lost = NextLostNetWork()) != -1; }));
  EXPECT_EQ(lost, handle);
  ServiceFor(20ms);
  EXPECT_EQ(NextLostNetWork(), -1);
  EXPECT_EQ(NetWorkSend(handle, "x", 1), -1);
  EXPECT_EQ(GetNetWorkDataLength(handle), 10);
  EXPECT_EQ(Take(handle, 10), "last words");
  CloseNetWork(handle);
  EXPECT_EQ(GetNetWorkDataLength(handle), -1);
}

TEST_F(TcpLayerTest, SendFramesEachCallWithALittleEndianLength) {
  const PeerSocket server = PeerSocket::Listen();
  const int handle = ConnectNetWork(kLoopback, server.Port());
  ASSERT_GE(handle, 0);
  const PeerSocket peer = server.Accept();
  ASSERT_TRUE(peer.IsOpen());
  std::string big(300, 'q');
  ASSERT_EQ(NetWorkSend(handle, "hello", 5), 0);
  ASSERT_EQ(NetWorkSend(handle, "", 0), 0);
  ASSERT_EQ(NetWorkSend(handle, big.data(), 300), 0);
  Bytes expected = Frame("hello");
  for (const Bytes& more : {Frame(""), Frame(big)}) expected.insert(expected.end(), more.begin(), more.end());
  EXPECT_EQ(peer.Read(expected.size()), expected);
  EXPECT_EQ(NetWorkSend(handle, big.data(), -1), -1);
  std::string tooBig(4097, 'q');
  EXPECT_EQ(NetWorkSend(handle, tooBig.data(), 4097), -1);
}

// The server as two connects name it: the same server, though perhaps written two ways. What is compared
// is the address a connect asks for, which need not be the address the system reports for the peer:
// Linux connects 0.0.0.0 to 127.0.0.1.
struct SameServer {
  const char* name;
  const char* first;
  const char* second;
};

void PrintTo(const SameServer& server, std::ostream* out) {
  *out << server.first << " and " << server.second;
}

class ConnectReuseTest : public TcpLayerTest, public ::testing::WithParamInterface<SameServer> {
 protected:
  void TearDown() override {
    platform::SetNetWorkResolver({});
    TcpLayerTest::TearDown();
  }
};

TEST_P(ConnectReuseTest, ASecondConnectToTheSameServerReusesTheConnection) {
  const SameServer& entry = GetParam();
  const bool needsIPv6 =
      std::strchr(entry.first, ':') != nullptr || std::strchr(entry.second, ':') != nullptr;
  if (needsIPv6 && !HasIPv6Loopback()) GTEST_SKIP() << "the system has no IPv6 loopback address";
  // Names stay on the machine: every one resolves to 127.0.0.1.
  platform::SetNetWorkResolver([](const char*, platform::NetWorkResolution& found) {
    std::strcpy(found.addresses[found.count++], "127.0.0.1");
  });
  const PeerSocket server = PeerSocket::ListenOnBothFamilies();
  const int first = ConnectNetWork(entry.first, server.Port());
  ASSERT_GE(first, 0);
  ASSERT_EQ(NetWorkSend(first, "one", 3), 0);
  EXPECT_EQ(ConnectNetWork(entry.second, server.Port()), first);
  ASSERT_EQ(NetWorkSend(first, "two", 3), 0);
  const PeerSocket peer = server.Accept();
  ASSERT_TRUE(peer.IsOpen());
  Bytes both = Frame("one");
  const Bytes second = Frame("two");
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(peer.Read(both.size()), both);
  EXPECT_FALSE(server.Accept(100ms).IsOpen()) << "a second connection was opened";

  CloseNetWork(first);
  const int again = ConnectNetWork(entry.second, server.Port());
  EXPECT_GT(again, first) << "handles are never reused";
}

INSTANTIATE_TEST_SUITE_P(Servers, ConnectReuseTest,
                         ::testing::Values(SameServer{"Loopback", "127.0.0.1", "127.0.0.1"},
                                           SameServer{"Any", "0.0.0.0", "0.0.0.0"},
                                           SameServer{"IPv6Zeros", "::1", "0:0:0:0:0:0:0:1"},
                                           SameServer{"IPv6LeadingZeros", "::1", "::0001"},
                                           SameServer{"IPv6UpperCaseHex", "::ffff:7f00:1", "::FFFF:7F00:1"},
                                           SameServer{"IPv4MappedAndPlain", "::ffff:127.0.0.1", "127.0.0.1"},
                                           SameServer{"NameUpperCase", "game.example", "GAME.Example"},
                                           SameServer{"NameWithAFinalDot", "game.example", "game.example."}),
                         [](const ::testing::TestParamInfo<SameServer>& entry) {
                           return std::string(entry.param.name);
                         });

TEST_F(TcpLayerTest, TheSameServerOnAnotherPortIsAnotherConnection) {
  const PeerSocket one = PeerSocket::Listen();
  const PeerSocket other = PeerSocket::Listen();
  const int first = ConnectNetWork("127.0.0.1", one.Port());
  ASSERT_GE(first, 0);
  const int second = ConnectNetWork("127.0.0.1", other.Port());
  ASSERT_GE(second, 0);
  EXPECT_NE(second, first);
  const PeerSocket oneEnd = one.Accept();
  const PeerSocket otherEnd = other.Accept();  // kept open: a connection the peer closed is not reused
  EXPECT_TRUE(oneEnd.IsOpen());
  EXPECT_TRUE(otherEnd.IsOpen());
  EXPECT_EQ(ConnectNetWork("127.0.0.1", one.Port()), first) << "the first port's connection was not reused";
  EXPECT_EQ(ConnectNetWork("127.0.0.1", other.Port()), second);
}

TEST_F(TcpLayerTest, TheIPv4OverloadAndItsTextNameTheSameServer) {
  const PeerSocket server = PeerSocket::Listen();
  const int first = ConnectNetWork(kLoopback, server.Port());
  ASSERT_GE(first, 0);
  EXPECT_EQ(ConnectNetWork("127.0.0.1", server.Port()), first);
}

// An IPv4-mapped address, given or resolved, is connected as the IPv4 address it holds: where IPv6
// sockets begin IPv6-only (Windows; Linux with bindv6only=1) an IPv6 socket cannot reach it.
class MappedAddressTest : public TcpLayerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void TearDown() override {
    platform::SetNetWorkResolver({});
    TcpLayerTest::TearDown();
  }
};

TEST_P(MappedAddressTest, ConnectsOverIPv4) {
  platform::SetNetWorkResolver([](const char*, platform::NetWorkResolution& found) {
    std::strcpy(found.addresses[found.count++], "::ffff:127.0.0.1");
  });
  const PeerSocket server = PeerSocket::Listen();  // IPv4 only
  const int handle = ConnectNetWork(GetParam(), server.Port());
  ASSERT_GE(handle, 0);
  std::array<platform::NetworkSocket, 4> sockets{};
  ASSERT_EQ(platform::NetworkWaitDescriptors(sockets.data(), 4), 1);
  EXPECT_TRUE(IsIPv4Socket(sockets[0]));
  ASSERT_EQ(NetWorkSend(handle, "hi", 2), 0);
  EXPECT_EQ(server.Accept().Read(6), Frame("hi"));
}

INSTANTIATE_TEST_SUITE_P(Hosts, MappedAddressTest, ::testing::Values("::ffff:127.0.0.1", "mapped.example"),
                         [](const ::testing::TestParamInfo<const char*>& host) {
                           return std::string(host.index == 0 ? "Literal" : "Resolved");
                         });

TEST_F(TcpLayerTest, ConnectToAPortNobodyListensOnFailsWithoutWaitingOutTheDeadline) {
  const int port = UnusedPort();
  const int silencesBefore = LogMentions("no answer");
  EXPECT_EQ(ConnectNetWork(kLoopback, port), -1);
  // A refusal ends the attempt; only silence waits for the whole 2000 ms and is logged as such.
  EXPECT_EQ(LogMentions("no answer"), silencesBefore) << platform::LogContents();
  EXPECT_GE(LogMentions(("127.0.0.1:" + std::to_string(port)).c_str()), 1);
}

TEST_F(TcpLayerTest, ConnectGivesUpWhenTheServerNeverAnswers) {
  // A listener whose accept queue is full drops new handshakes without a word.
  const PeerSocket silent = PeerSocket::Listen(0);
  std::vector<PeerSocket> queued;
  for (int i = 0; i < 3; ++i) queued.push_back(PeerSocket::StartConnect(silent.Port()));
  ServiceFor(50ms);
  EXPECT_EQ(ConnectNetWork(kLoopback, silent.Port()), -1);
#ifdef _WIN32
  // Windows answers a handshake beyond a full accept queue with a refusal rather than silence (Wine, on
  // Linux's sockets, stays silent): either way the connect fails, at the latest at the deadline.
  EXPECT_GE(LogMentions("no answer within 2000 ms") + LogMentions("cannot connect"), 1);
#else
  EXPECT_GE(LogMentions("no answer within 2000 ms"), 1);
#endif
  std::array<platform::NetworkSocket, 4> sockets{};
  EXPECT_EQ(platform::NetworkWaitDescriptors(sockets.data(), 4), 0) << "the failed attempt holds nothing";
}

TEST_F(TcpLayerTest, CloseSendsWhatIsQueuedThenThePeerSeesTheEnd) {
  const PeerSocket server = PeerSocket::Listen();
  const int handle = ConnectNetWork(kLoopback, server.Port());
  ASSERT_GE(handle, 0);
  const PeerSocket peer = server.Accept();
  ASSERT_EQ(NetWorkSend(handle, "bye", 3), 0);
  CloseNetWork(handle);
  EXPECT_EQ(peer.Read(7), Frame("bye"));
  EXPECT_TRUE(peer.SeesClosed());
  EXPECT_EQ(NetWorkSend(handle, "x", 1), -1);
  CloseNetWork(handle);  // already closed: ignored
}

TEST_F(TcpLayerTest, CloseWaitsUntilEverythingQueuedHasGone) {
  // Small socket buffers on both sides keep most of what is queued inside the layer, so the close has
  // to go on sending while the peer reads (on a thread of the test's own).
  const PeerSocket server = PeerSocket::Listen();
  server.ShrinkBuffers();
  const int handle = ConnectNetWork(kLoopback, server.Port());
  ASSERT_GE(handle, 0);
  std::array<platform::NetworkSocket, 4> sockets{};
  ASSERT_EQ(platform::NetworkWaitDescriptors(sockets.data(), 4), 1);
  ShrinkBuffers(sockets[0]);
  const PeerSocket peer = server.Accept();
  const std::string payload(4096, 'w');
  ASSERT_EQ(NetWorkSend(handle, payload.data(), 4096), 0);
  ASSERT_EQ(NetWorkSend(handle, payload.data(), 4096), 0);
  std::size_t received = 0;
  std::thread reader([&] { received = peer.DrainUntilClosed(5s); });
  CloseNetWork(handle);
  reader.join();
  EXPECT_EQ(received, 2u * 4100u);
}

TEST_F(TcpLayerTest, HandlesThatNameNothingAreRefused) {
  char byte = 0;
  for (const int handle : {-1, 0, 12345}) {
    EXPECT_EQ(GetNetWorkDataLength(handle), -1);
    EXPECT_EQ(platform::GetNetWorkFrameLength(handle), -1);
    EXPECT_EQ(NetWorkRecv(handle, &byte, 0), -1);
    EXPECT_EQ(platform::NetWorkRecvFrame(handle, &byte, 1), -1);
    EXPECT_EQ(NetWorkSend(handle, &byte, 1), -1);
    CloseNetWork(handle);
  }
  EXPECT_EQ(NextAcceptedNetWork(), -1);
  EXPECT_EQ(NextLostNetWork(), -1);
}

TEST_F(TcpLayerTest, TheListenerTakesAnIPv6ClientAndAnIPv4Client) {
  if (!HasIPv6Loopback()) GTEST_SKIP() << "the system has no IPv6 loopback address";
  ASSERT_EQ(ListenNetWork(0), 0);
  const int port = LayerListeningPort();
  PeerSocket six = PeerSocket::ConnectIPv6(port);
  PeerSocket four = PeerSocket::Connect(port);
  ASSERT_TRUE(six.IsOpen());
  ASSERT_TRUE(four.IsOpen());
  std::vector<int> accepted;
  ASSERT_TRUE(ServiceUntil([&] {
    for (int handle; (handle = NextAcceptedNetWork()) != -1;) accepted.push_back(handle);
    return accepted.size() == 2;
  }));
  // Each carries its frames both ways.
  ASSERT_TRUE(six.Send(Frame("six")));
  ASSERT_TRUE(four.Send(Frame("four")));
  ASSERT_TRUE(ServiceUntil(
      [&] { return GetNetWorkDataLength(accepted[0]) + GetNetWorkDataLength(accepted[1]) == 7; }));
  for (const int handle : accepted) ASSERT_EQ(NetWorkSend(handle, "ok", 2), 0);
  EXPECT_EQ(six.Read(6), Frame("ok"));
  EXPECT_EQ(four.Read(6), Frame("ok"));
  // The log names the IPv4 client in its IPv4 form, not as an IPv4-mapped IPv6 address.
  const int fourLogged = LogMentions(" with 127.0.0.1:");
  const int sixLogged = LogMentions(" with [::1]:");
  six = PeerSocket();
  four = PeerSocket();
  int lost = 0;
  ASSERT_TRUE(ServiceUntil([&] {
    while (NextLostNetWork() != -1) ++lost;
    return lost == 2;
  }));
  EXPECT_EQ(LogMentions(" with 127.0.0.1:"), fourLogged + 1);
  EXPECT_EQ(LogMentions(" with [::1]:"), sixLogged + 1);
}

TEST_F(TcpLayerTest, ListeningOnATakenPortFailsAndIsLogged) {
  const PeerSocket taken = PeerSocket::Listen();
  const int loggedBefore = LogMentions("cannot listen");
  EXPECT_EQ(ListenNetWork(taken.Port()), -1);
  EXPECT_EQ(LogMentions("cannot listen"), loggedBefore + 1);
}

TEST_F(TcpLayerTest, APortTakenOnIPv6AloneIsListenedOnOverIPv4) {
  if (!HasIPv6Loopback()) GTEST_SKIP() << "the system has no IPv6 loopback address";
  const int loggedBefore = LogMentions("listening on IPv4 only");
  // The port the system gives for IPv6 alone may be held on IPv4 by another program that runs beside the
  // tests; another port is tried then.
  PeerSocket sixOnly;
  bool listening = false;
  for (int attempt = 0; attempt < 5 && !listening; ++attempt) {
    sixOnly = PeerSocket::ListenOnBothFamilies(true);
    ASSERT_TRUE(sixOnly.IsOpen());
    listening = ListenNetWork(sixOnly.Port()) == 0;
  }
  ASSERT_TRUE(listening);
  EXPECT_EQ(LogMentions("listening on IPv4 only"), loggedBefore + 1);
  const PeerSocket four = PeerSocket::Connect(sixOnly.Port());
  ASSERT_TRUE(four.IsOpen());
  int accepted = -1;
  EXPECT_TRUE(ServiceUntil([&] { return (accepted = NextAcceptedNetWork()) != -1; }));
}

// Where the system lets a second socket that asks for address reuse bind a port that another listens on
// (Windows), that socket would take the clients of the address it names.
TEST_F(TcpLayerTest, APortTheLayerListensOnCannotBeBoundAgain) {
  ASSERT_EQ(ListenNetWork(0), 0);
  const PeerSocket second = PeerSocket::ListenOn(LayerListeningPort());
  EXPECT_FALSE(second.IsOpen()) << "another socket listens on the layer's port";
}

TEST_F(TcpLayerTest, WaitDescriptorsCoverTheListenerAndConnections) {
  const int handle = AcceptOneClient();
  ASSERT_GE(handle, 0);
  std::array<platform::NetworkSocket, 8> sockets{};
  EXPECT_EQ(platform::NetworkWaitDescriptors(sockets.data(), 8), 2);
  EXPECT_EQ(platform::NetworkWaitDescriptors(sockets.data(), 1), 1);
  CloseAllNetWork();
  EXPECT_EQ(platform::NetworkWaitDescriptors(sockets.data(), 8), 0);
}

TEST_F(TcpLayerTest, ConnectionsBeyondTheLimitAreClosedAtOnce) {
  ASSERT_EQ(ListenNetWork(0), 0);
  const int port = LayerListeningPort();
  const int loggedBefore = LogMentions("too many connections");
  std::vector<PeerSocket> clients;
  for (int i = 0; i < 20; ++i) {
    clients.push_back(PeerSocket::StartConnect(port));
    ServiceFor(5ms);
  }
  // Each connection beyond the room is closed as the layer accepts it, however long that takes.
  std::vector<bool> seenClosed(clients.size(), false);
  int closed = 0;
  const auto countClosed = [&] {
    for (std::size_t i = 0; i < clients.size(); ++i) {
      if (seenClosed[i] || !clients[i].ClosedByTheOtherEnd()) continue;
      seenClosed[i] = true;
      ++closed;
    }
    return closed >= 12;
  };
  ASSERT_TRUE(ServiceUntil(countClosed)) << closed << " closed";
  ServiceFor(50ms);  // a thirteenth refusal would show by now
  countClosed();
  EXPECT_EQ(closed, 12);
  EXPECT_EQ(LogMentions("too many connections"), loggedBefore + 1) << "one line for a run of refusals";
  std::vector<int> accepted;
  for (int handle; (handle = NextAcceptedNetWork()) != -1;) accepted.push_back(handle);
  EXPECT_EQ(accepted.size(), 8u);

  // Reported connections that are still open keep counting; closing one makes room for one more.
  PeerSocket refused = PeerSocket::StartConnect(port);
  EXPECT_TRUE(refused.SeesClosed());
  CloseNetWork(accepted.front());
  PeerSocket welcome = PeerSocket::StartConnect(port);
  EXPECT_FALSE(welcome.SeesClosed(100ms));
  EXPECT_NE(NextAcceptedNetWork(), -1);
}

// Fills the layer's room for accepted connections from one host. Result: their handles, oldest first.
std::vector<int> FillFrom(const char* host, int port, std::vector<PeerSocket>& sockets) {
  std::vector<int> handles;
  for (int i = 0; i < platform::kMaxHeldAcceptedNetWork; ++i) {
    sockets.push_back(PeerSocket::ConnectFrom(host, port));
    int handle = -1;
    ServiceUntil([&] { return (handle = NextAcceptedNetWork()) != -1; });
    handles.push_back(handle);
  }
  return handles;
}

TEST_F(TcpLayerTest, TheHostHoldingTheMostGivesWayToAnotherHostsNewcomer) {
  ASSERT_EQ(ListenNetWork(0), 0);
  const int port = LayerListeningPort();
  std::vector<PeerSocket> flood;
  const std::vector<int> flooded = FillFrom("127.0.0.2", port, flood);
  ASSERT_EQ(flooded.back(), flooded.front() + platform::kMaxHeldAcceptedNetWork - 1);

  // Within their grace the flooding host's newest connection makes room for another host's newcomer.
  const PeerSocket client = PeerSocket::ConnectFrom("127.0.0.3", port);
  int clientHandle = -1;
  ASSERT_TRUE(ServiceUntil([&] { return (clientHandle = NextAcceptedNetWork()) != -1; }));
  int lost = -1;
  ASSERT_TRUE(ServiceUntil([&] { return (lost = NextLostNetWork()) != -1; }));
  EXPECT_EQ(lost, flooded.back());
  EXPECT_TRUE(flood.back().SeesClosed());

  // More from the flooding host only close themselves; the other host's connection stays.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(PeerSocket::ConnectFrom("127.0.0.2", port).SeesClosed());
  EXPECT_EQ(NextAcceptedNetWork(), -1);
  EXPECT_EQ(platform::NetWorkLost(clientHandle), 0);
  EXPECT_FALSE(client.ClosedByTheOtherEnd());
  EXPECT_EQ(NextLostNetWork(), -1);
}

TEST_F(TcpLayerTest, PastItsGraceAHostsOldestSilentConnectionGivesWayToItsNewcomer) {
  ASSERT_EQ(ListenNetWork(0), 0);
  const int port = LayerListeningPort();
  std::vector<PeerSocket> flood;
  const std::vector<int> flooded = FillFrom("127.0.0.2", port, flood);
  // The oldest has spoken: a connection with a whole frame never gives way.
  ASSERT_TRUE(flood.front().Send(Frame("23")));
  ASSERT_TRUE(ServiceUntil([&] { return GetNetWorkDataLength(flooded.front()) == 2; }));
  std::vector<PeerSocket> tries;
  int newcomer = -1;
  ASSERT_TRUE(ServiceUntil(
      [&] {
        tries.push_back(PeerSocket::ConnectFrom("127.0.0.2", port));
        ServiceFor(20ms);
        return (newcomer = NextAcceptedNetWork()) != -1;
      },
      6000ms));
  EXPECT_EQ(NextLostNetWork(), flooded[1]) << "the oldest silent one goes first";
  EXPECT_TRUE(flood[1].SeesClosed());
  EXPECT_EQ(platform::NetWorkLost(flooded.front()), 0);
}

// Hosts as the layer counts them: an IPv4 address, an IPv6 /64.
struct SameHost {
  const char* a;
  const char* b;
  bool same;
};

class PeerGroupTest : public ::testing::TestWithParam<SameHost> {};

TEST_P(PeerGroupTest, AddressesCountAsOneHostOrTwo) {
  using platform::tcp_detail::GroupOf;
  const SameHost& pair = GetParam();
  EXPECT_EQ(GroupOf(asio::ip::make_address(pair.a)) == GroupOf(asio::ip::make_address(pair.b)), pair.same);
}

INSTANTIATE_TEST_SUITE_P(Pairs, PeerGroupTest,
                         ::testing::Values(SameHost{"10.0.0.1", "10.0.0.1", true},
                                           SameHost{"10.0.0.1", "10.0.0.2", false},
                                           SameHost{"::ffff:10.0.0.1", "10.0.0.1", true},
                                           SameHost{"2001:db8:1:2::5", "2001:db8:1:2:ffff:1:2:3", true},
                                           SameHost{"2001:db8:1:2::5", "2001:db8:1:3::5", false},
                                           SameHost{"::a00:1", "10.0.0.1", false}));

}  // namespace
}  // namespace tavolen::testing
