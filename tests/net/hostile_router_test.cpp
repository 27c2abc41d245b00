// The port-mapping helper against hostile or broken devices on the LAN: an SSDP answer that leads to a
// malformed or huge description, a gateway whose control answers are garbage or never end, NAT-PMP
// replies of the wrong size or with an error code. Each must end in a Log.txt line, no public address,
// no crash and no hang, and the router dialogue's process must stay within its limits. The fake devices
// live at the gateway's address of a network namespace of the test's own, which router_test.sh makes
// (the test skips anywhere else): nothing leaves the machine.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/kit.h"
#include "platform/log.h"
#include "platform/port_mapping.h"
#include "platform/port_mapping/dialogue_process.h"
#include "platform/port_mapping/helper.h"
#include "platform/port_mapping/router.h"

namespace tavolen::platform {
// The window layer's wake-up, which the helper calls with news; counted here.
std::atomic<int> wakes{0};
void WakePump() { wakes.fetch_add(1); }
}  // namespace tavolen::platform

namespace tavolen::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kGateway = "10.99.0.1";  // router_test.sh's default gateway, an address of ours
constexpr int kPort = 50091;

// A UDP or TCP socket bound to the gateway's address; closed with the object.
struct Socket {
  int fd = -1;
  Socket(int type, int port) {
    fd = socket(AF_INET, type, 0);
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = port == 1900 ? htonl(INADDR_ANY) : inet_addr(kGateway);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ADD_FAILURE() << "bind " << port;
    if (type == SOCK_STREAM) listen(fd, 8);
  }
  ~Socket() { close(fd); }
  int Port() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
  }
};

// Result: true when fd has something to read within 50 ms.
bool Readable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  return poll(&entry, 1, 50) == 1;
}

// The one HTTP answer a device never ends, sent as fast as the reader takes it.
enum class Endless {
  Nothing,
  Description,        // the description's body, with no Content-Length
  DescriptionHeader,  // the description's header: line after line, never the empty one
  Mapping,            // the body of the answer to the first AddPortMapping
  Renewal,            // the body of the answer to the second AddPortMapping
  Deletion,           // the body of the answer to DeletePortMapping
};

// What the fake devices answer. An empty text: that device stays silent.
struct Device {
  std::string description;  // the root description served over HTTP (SSDP answers only when set)
  std::string control;      // the answer to every SOAP request
  std::string natpmp;       // the bytes of every NAT-PMP reply
  int heldPort = 0;         // an external port whose mapping another machine holds (UPnP error 718)
  int repeats = 1;          // the description is sent this many times over, as one body
  Endless endless = Endless::Nothing;
};

const std::string kSoapFault = "<?xml version=\"1.0\"?><s:Envelope><s:Body><s:Fault><detail><UPnPError>"
                               "<errorCode>718</errorCode></UPnPError></detail></s:Fault></s:Body></s:Envelope>";

// Result: true when the request has come whole: its head, and for a SOAP call the envelope.
bool WholeRequest(const std::string& request) {
  const std::size_t headEnd = request.find("\r\n\r\n");
  if (headEnd == std::string::npos) return false;
  return request.rfind("GET", 0) == 0 || request.find("Envelope>", headEnd) != std::string::npos;
}

// Device::natpmp for a gateway that answers each request as RFC 6886 says, public address 198.51.100.9.
const std::string kProperNatPmp = "proper";
// Device::natpmp for one that answers so, but grants every mapping on external port 0.
const std::string kNatPmpGrantingPortZero = "port 0";

std::string ProperNatPmpReply(const std::string& request, bool grantPortZero) {
  if (request.size() < 2) return {};
  const bool mapping = request[1] == 2 && request.size() >= 12;
  std::string reply(mapping ? 16 : 12, '\0');
  reply[1] = static_cast<char>(128 + request[1]);
  if (!mapping) {
    const std::string address{'\xc6', '\x33', '\x64', '\x09'};
    reply.replace(8, 4, address);
    return reply;
  }
  reply.replace(8, 2, request.substr(4, 2));                                        // internal port
  reply.replace(10, 2, request.substr(request[6] != 0 || request[7] != 0 ? 6 : 4, 2));  // external port
  if (grantPortZero) reply.replace(10, 2, std::string(2, '\0'));
  reply.replace(12, 4, request.substr(8, 4));                                       // lifetime granted
  return reply;
}

// The fake devices, each on a thread of its own until the object goes.
class FakeGateway {
 public:
  explicit FakeGateway(Device device) : device_(std::move(device)) {
    threads_[0] = std::thread([this] { AnswerDiscovery(); });
    threads_[1] = std::thread([this] { ServeHttp(); });
    threads_[2] = std::thread([this] { AnswerNatPmp(); });
    // Each device is bound (and the discovery one in its group) before the helper may ask it.
    while (ready_.load() < 3) std::this_thread::yield();
  }
  ~FakeGateway() {
    stop_ = true;
    for (std::thread& thread : threads_) thread.join();
  }

  std::atomic<int> addPortMappings{0};  // UPnP AddPortMapping calls received
  std::atomic<int> natpmpRequests{0};
  std::atomic<int> endlessAnswers{0};  // answers begun that never end

 private:
  // Answers every datagram that arrives on fd with answer(), until the object goes.
  void AnswerDatagrams(int fd, const std::function<std::string(const std::string& request)>& answer) {
    while (!stop_) {
      if (!Readable(fd)) continue;
      char request[1500];
      sockaddr_in from{};
      socklen_t size = sizeof from;
      const ssize_t got = recvfrom(fd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &size);
      if (got <= 0) continue;
      const std::string reply = answer(std::string(request, static_cast<std::size_t>(got)));
      sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), size);
    }
  }

  void AnswerDiscovery() {
    if (device_.description.empty()) {
      ++ready_;
      return;
    }
    Socket ssdp(SOCK_DGRAM, 1900);
    ip_mreq group{};
    group.imr_multiaddr.s_addr = inet_addr("239.255.255.250");
    group.imr_interface.s_addr = htonl(INADDR_ANY);
    setsockopt(ssdp.fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group, sizeof group);
    ++ready_;
    AnswerDatagrams(ssdp.fd, [this](const std::string&) {
      return "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=120\r\n"
             "ST: urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\n"
             "USN: uuid:fake::urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\n"
             "LOCATION: http://" +
             std::string(kGateway) + ":" + std::to_string(httpPort_) + "/rootDesc.xml\r\n\r\n";
    });
  }

  void ServeHttp() {
    Socket http(SOCK_STREAM, 0);
    httpPort_ = http.Port();
    ++ready_;
    while (!stop_) {
      if (!Readable(http.fd)) continue;
      const int connection = accept(http.fd, nullptr, nullptr);
      std::string request;
      char bytes[4096];
      while (!WholeRequest(request) && Readable(connection)) {
        const ssize_t got = recv(connection, bytes, sizeof bytes, 0);
        if (got <= 0) break;
        request.append(bytes, static_cast<std::size_t>(got));
      }
      Answer(connection, request);
      close(connection);
    }
  }

  // Answers one HTTP request: the description, a SOAP fault for the held port, the control answer, or
  // the answer that never ends.
  void Answer(int connection, const std::string& request) {
    const bool description = request.rfind("GET", 0) == 0;
    const bool adding = request.find("#AddPortMapping") != std::string::npos;
    const int additions = addPortMappings += adding ? 1 : 0;
    const bool endless =
        (description && (device_.endless == Endless::Description || device_.endless == Endless::DescriptionHeader)) ||
        (adding && additions == 1 && device_.endless == Endless::Mapping) ||
        (adding && additions == 2 && device_.endless == Endless::Renewal) ||
        (request.find("#DeletePortMapping") != std::string::npos && device_.endless == Endless::Deletion);
    if (endless) {
      ++endlessAnswers;
      SendForever(connection, device_.endless == Endless::DescriptionHeader);
      return;
    }
    const bool held = adding && request.find("<NewExternalPort>" + std::to_string(device_.heldPort) + "<") !=
                                    std::string::npos;
    const std::string& body = description ? device_.description : held ? kSoapFault : device_.control;
    const int repeats = description ? device_.repeats : 1;
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                             std::to_string(body.size() * static_cast<std::size_t>(repeats)) +
                             "\r\nConnection: close\r\n\r\n";
    bool sent = SendAll(connection, head);
    for (int i = 0; i < repeats && sent; ++i) sent = SendAll(connection, body);
  }

  // Result: true when all of bytes went out before the reader left or the object goes.
  bool SendAll(int connection, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
      if (stop_) return false;
      const ssize_t put = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (put <= 0) return false;
      sent += static_cast<std::size_t>(put);
    }
    return true;
  }

  // Sends an answer without end (a header that never ends, or a body with no length) until the reader
  // leaves or the object goes.
  void SendForever(int connection, bool inTheHeader) {
    const std::string line = "X-Filler: " + std::string(1000, 'a') + "\r\n";
    std::string chunk;
    while (chunk.size() < 64 * 1024) chunk += inTheHeader ? line : std::string(1024, '<');
    if (!SendAll(connection, inTheHeader ? "HTTP/1.1 200 OK\r\n"
                                         : "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n"
                                           "<?xml version=\"1.0\"?><s:Envelope><s:Body>")) {
      return;
    }
    while (SendAll(connection, chunk)) {
    }
  }

  void AnswerNatPmp() {
    if (device_.natpmp.empty()) {
      ++ready_;
      return;
    }
    Socket natpmp(SOCK_DGRAM, 5351);
    ++ready_;
    AnswerDatagrams(natpmp.fd, [this](const std::string& request) {
      ++natpmpRequests;
      if (device_.natpmp == kProperNatPmp || device_.natpmp == kNatPmpGrantingPortZero) {
        return ProperNatPmpReply(request, device_.natpmp == kNatPmpGrantingPortZero);
      }
      return device_.natpmp;
    });
  }

  Device device_;
  std::atomic<bool> stop_{false};
  std::atomic<int> httpPort_{0};
  std::atomic<int> ready_{0};
  std::thread threads_[3];
};

// A valid root description of a gateway device, its control at /ctl.
std::string GatewayDescription() {
  return "<?xml version=\"1.0\"?><root xmlns=\"urn:schemas-upnp-org:device-1-0\"><device>"
         "<deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:1</deviceType><deviceList><device>"
         "<deviceType>urn:schemas-upnp-org:device:WANDevice:1</deviceType><serviceList><service>"
         "<serviceType>urn:schemas-upnp-org:service:WANCommonInterfaceConfig:1</serviceType>"
         "<controlURL>/cif</controlURL><SCPDURL>/cif.xml</SCPDURL></service></serviceList><deviceList><device>"
         "<deviceType>urn:schemas-upnp-org:device:WANConnectionDevice:1</deviceType><serviceList><service>"
         "<serviceType>urn:schemas-upnp-org:service:WANIPConnection:1</serviceType>"
         "<controlURL>/ctl</controlURL><SCPDURL>/scpd.xml</SCPDURL></service></serviceList>"
         "</device></deviceList></device></deviceList></device></root>";
}

std::string NatPmpReply(unsigned char opcode, unsigned char result, std::size_t size) {
  std::string reply(size, '\0');
  if (size > 1) reply[1] = static_cast<char>(opcode);
  if (size > 3) reply[3] = static_cast<char>(result);
  return reply;
}

struct HostileCase {
  const char* name;
  Device device;
  const char* logged;  // a line the helper must log
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// The fake devices need router_test.sh's network namespace; the log is kept in memory.
template <typename Case>
class InPrivateNetwork : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (std::getenv("TAVOLEN_PRIVATE_NETWORK") == nullptr) {
      GTEST_SKIP() << "runs only in router_test.sh's network namespace";
    }
    platform::OpenLog(nullptr);
  }
};

using HostileRouterTest = InPrivateNetwork<HostileCase>;

// Result: the threads of this process.
int ThreadCount() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) count += entry.exists() ? 1 : 0;
  return count;
}

// Result: true once the log holds one of texts, within the deadline.
bool AwaitLogged(const std::vector<const char*>& texts, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    for (const char* text : texts) {
      if (std::strstr(platform::LogContents(), text) != nullptr) return true;
    }
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool AwaitLogged(const char* text, std::chrono::seconds limit) { return AwaitLogged(std::vector<const char*>{text}, limit); }

TEST_P(HostileRouterTest, EndsInALogLineWithoutAPublicAddress) {
  FakeGateway gateway(GetParam().device);
  platform::StartPortMapping(kPort);
  // Discovery and NAT-PMP each take at most a few seconds; the helper then says it made nothing.
  EXPECT_TRUE(AwaitLogged("no forwarding", std::chrono::seconds(20))) << platform::LogContents();
  EXPECT_NE(std::strstr(platform::LogContents(), GetParam().logged), nullptr) << platform::LogContents();
  platform::PortMappingNews news;
  ASSERT_EQ(platform::TakePortMappingNews(&news), 1);
  EXPECT_STREQ(news.publicAddress, "");
  EXPECT_STREQ(news.lanIPv4, "10.99.0.2");
  const auto start = Clock::now();
  platform::FinishPortMapping();
  EXPECT_LE(Clock::now() - start, std::chrono::milliseconds(platform::kPortMappingEndMilliseconds + 500));
  EXPECT_GE(platform::wakes.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, HostileRouterTest,
    ::testing::Values(
        HostileCase{"NoDeviceAtAll", Device{}, "UPnP: no gateway answered discovery"},
        HostileCase{"MalformedDescription", Device{"<root><device><serviceList><service><serviceType>urn:", "", ""},
                    "UPnP: "},
        HostileCase{"HugeDescription", Device{std::string(1 << 20, '<'), "", "", 0, 32}, "UPnP: "},
        HostileCase{"GarbageControlAnswers", Device{GatewayDescription(), std::string(5000, '\x01'), ""},
                    "UPnP: the gateway gave no public address"},
        HostileCase{"EveryPortHeldElsewhere", Device{GatewayDescription(), kSoapFault, "", 0},
                    "the gateway granted none of the external ports asked for"},
        HostileCase{"NatPmpReplyTooShort", Device{"", "", NatPmpReply(128, 0, 3)},
                    "NAT-PMP: a reply of 3 bytes is dropped (a whole one has 12)"},
        HostileCase{"NatPmpShortReplyWithoutError", Device{"", "", NatPmpReply(128, 0, 8)},
                    "NAT-PMP: a reply of 8 bytes is dropped"},
        HostileCase{"NatPmpReplyHuge", Device{"", "", NatPmpReply(128, 0, 1400)},
                    "NAT-PMP: a reply of 1400 bytes is dropped"},
        HostileCase{"NatPmpErrorCode", Device{"", "", NatPmpReply(128, 3, 12)}, "NAT-PMP: gateway 10.99.0.1 gave no"},
        HostileCase{"NatPmpAnswersAnotherRequest", Device{"", "", NatPmpReply(200, 0, 12)},
                    "NAT-PMP: gateway 10.99.0.1 gave no"},
        HostileCase{"NatPmpGrantsExternalPortZero", Device{"", "", kNatPmpGrantingPortZero},
                    "NAT-PMP: no forwarding: gateway 10.99.0.1 granted external port 0 for TCP port 50091"}),
    [](const ::testing::TestParamInfo<HostileCase>& p) { return std::string(p.param.name); });

// The game quits while the helper still waits for discovery: the quit waits no longer than its bound,
// and the dialogue, ended then, logs nothing more and wakes nobody.
TEST(HostileRouterQuitTest, AQuitDuringDiscoveryWaitsAtMostItsBoundAndSilencesTheHelper) {
  if (std::getenv("TAVOLEN_PRIVATE_NETWORK") == nullptr) {
    GTEST_SKIP() << "runs only in router_test.sh's network namespace";
  }
  platform::OpenLog(nullptr);
  const int threadsBefore = ThreadCount();
  platform::StartPortMapping(kPort);
  ASSERT_TRUE(AwaitLogged("LAN addresses", std::chrono::seconds(5))) << platform::LogContents();
  const int wakesBefore = platform::wakes.load();
  const auto start = Clock::now();
  platform::FinishPortMapping();
  const auto took = Clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(platform::kPortMappingEndMilliseconds));
  EXPECT_LE(took, std::chrono::milliseconds(platform::kPortMappingEndMilliseconds + 1000));
  EXPECT_NE(std::strstr(platform::LogContents(), "its lease will end what is left"), nullptr);
  const std::string logged = platform::LogContents();
  // The dialogue's thread ends with its process: nothing on the way may log or wake.
  const auto deadline = Clock::now() + std::chrono::seconds(15);
  while (ThreadCount() > threadsBefore && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(ThreadCount(), threadsBefore);
  EXPECT_EQ(platform::LogContents(), logged);
  EXPECT_EQ(platform::wakes.load(), wakesBefore);
}

// A gateway whose every SOAP answer succeeds and names its public address.
Device GatewayWithPublicAddress(const char* address, int heldPort) {
  return Device{GatewayDescription(),
                std::string("<?xml version=\"1.0\"?><s:Envelope><s:Body><u:Answer><NewExternalIPAddress>") +
                    address + "</NewExternalIPAddress></u:Answer></s:Body></s:Envelope>",
                "", heldPort};
}

struct OfferCase {
  const char* name;
  Device device;
  const char* offered;  // what the screen offers to a player on the internet
  const char* logged;
};

void PrintTo(const OfferCase& c, std::ostream* out) { *out << c.name; }

using ForwardingTest = InPrivateNetwork<OfferCase>;

// A forwarding is made; the public address is offered (with the port when it is not the game's) only
// when the internet can reach it, and the forwarding is deleted at the end.
TEST_P(ForwardingTest, OffersOnlyAReachablePublicAddressAndDeletesTheForwarding) {
  FakeGateway gateway(GetParam().device);
  const int wakesBefore = platform::wakes.load();
  platform::StartPortMapping(kPort);
  ASSERT_TRUE(AwaitLogged(GetParam().logged, std::chrono::seconds(10))) << platform::LogContents();
  // Two pieces of news, each with a wake: the LAN addresses, then the forwarding's.
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (platform::wakes.load() < wakesBefore + 2 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  platform::PortMappingNews news;
  ASSERT_EQ(platform::TakePortMappingNews(&news), 1);
  EXPECT_STREQ(news.publicAddress, GetParam().offered);
  platform::FinishPortMapping();
  EXPECT_NE(std::strstr(platform::LogContents(), "UPnP: forwarding of external port"), nullptr)
      << platform::LogContents();
}

INSTANTIATE_TEST_SUITE_P(
    PublicAddresses, ForwardingTest,
    ::testing::Values(OfferCase{"Global", GatewayWithPublicAddress("198.51.100.7", 0), "198.51.100.7",
                                "puts 198.51.100.7 in IP.dat"},
                      OfferCase{"GlobalWithThePortHeldElsewhere", GatewayWithPublicAddress("198.51.100.7", kPort),
                                "198.51.100.7:50092", "puts 198.51.100.7:50092 in IP.dat"},
                      OfferCase{"SharedBehindCarrierGradeNat", GatewayWithPublicAddress("100.64.1.2", 0), "",
                                "public address 100.64.1.2 is shared (carrier-grade NAT), so the gateway sits "
                                "behind another NAT"},
                      OfferCase{"Private", GatewayWithPublicAddress("192.168.178.1", 0), "",
                                "public address 192.168.178.1 is private"},
                      OfferCase{"NotConnectedRouterReportsNoAddress", GatewayWithPublicAddress("0.0.0.0", 0), "",
                                "public address 0.0.0.0 is unspecified"}),
    [](const ::testing::TestParamInfo<OfferCase>& p) { return std::string(p.param.name); });

// The lease is renewed through the protocol that made the forwarding, and the forwarding is deleted
// through it at the end.
TEST(RouterLeaseTest, RenewsAndDeletesThroughTheProtocolThatForwarded) {
  if (std::getenv("TAVOLEN_PRIVATE_NETWORK") == nullptr) {
    GTEST_SKIP() << "runs only in router_test.sh's network namespace";
  }
  platform::OpenLog(nullptr);
  const platform::Reporter reporter(std::make_shared<platform::ReporterState>());
  {
    FakeGateway gateway(GatewayWithPublicAddress("198.51.100.7", 0));
    platform::UpnpRouter upnp(reporter);
    platform::Forwarding made;
    ASSERT_TRUE(upnp.Discover());
    ASSERT_TRUE(upnp.Forward(platform::MappingRequest{kPort}, made));
    EXPECT_STREQ(made.publicAddress, "198.51.100.7");
    upnp.Renew();
    EXPECT_EQ(gateway.addPortMappings.load(), 2);
    upnp.Delete();
  }
  {
    FakeGateway gateway(Device{"", "", kProperNatPmp, 0});
    platform::NatPmpRouter natpmp(reporter);
    platform::Forwarding made;
    ASSERT_TRUE(natpmp.Forward(platform::MappingRequest{kPort}, made)) << platform::LogContents();
    EXPECT_STREQ(made.publicAddress, "198.51.100.9");
    EXPECT_EQ(made.externalPort, kPort);
    natpmp.Renew();
    natpmp.Delete();
    EXPECT_EQ(gateway.natpmpRequests.load(), 4);  // public address, mapping, renewal, deletion
  }
  for (const char* line : {"UPnP: lease of external port 50091 renewed: yes",
                           "UPnP: forwarding of external port 50091 deleted: yes",
                           "NAT-PMP: gateway 10.99.0.1 forwards TCP external port 50091",
                           "NAT-PMP: lease of external port 50091 renewed: yes",
                           "NAT-PMP: forwarding of external port 50091 deleted: yes"}) {
    EXPECT_NE(std::strstr(platform::LogContents(), line), nullptr) << line << "\n" << platform::LogContents();
  }
}

// Devices that never end an answer: the description, its header, the answer to the mapping, to its
// renewal and to its deletion.
struct EndlessCase {
  const char* name;
  Endless endless;
  std::vector<const char*> reached;  // one of these is logged once the answer has been cut short
};

void PrintTo(const EndlessCase& c, std::ostream* out) { *out << c.name; }

using EndlessAnswerTest = InPrivateNetwork<EndlessCase>;

// Result: the kilobytes of this process's resident memory at its peak since ResetPeakMemory.
long PeakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Result: true while this process has a child process, running or not yet reaped.
bool HasChildProcess() {
  siginfo_t info{};
  return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

// The dialogue's memory stays within its cap and the game's does not grow; the quit waits at most its
// bound, and a second later neither the dialogue's thread nor its process is left.
TEST_P(EndlessAnswerTest, StaysWithinTheCapAndEndsWithTheQuit) {
  if (!platform::kDialogueMemoryLimited) GTEST_SKIP() << "no memory cap under AddressSanitizer";
  Device device = GatewayWithPublicAddress("198.51.100.7", 0);
  device.endless = GetParam().endless;
  FakeGateway gateway(device);
  const int threadsBefore = ThreadCount();  // the devices' threads, some of which may end meanwhile
  ResetPeakMemory();
  const long gameBefore = PeakKilobytes();  // what the game holds before the dialogue begins
  platform::StartPortMappingRenewingEvery(kPort, std::chrono::seconds(1));
  EXPECT_TRUE(AwaitLogged(GetParam().reached, std::chrono::seconds(20))) << platform::LogContents();
  const auto start = Clock::now();
  platform::FinishPortMapping();
  const auto quit = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  const auto deadline = Clock::now() + std::chrono::seconds(1);
  while ((ThreadCount() > threadsBefore || HasChildProcess()) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_LE(ThreadCount(), threadsBefore);
  EXPECT_FALSE(HasChildProcess());
  EXPECT_GE(gateway.endlessAnswers.load(), 1) << platform::LogContents();
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  const long gameGrowth = PeakKilobytes() - gameBefore;
  std::printf("%s: the game's peak grew by %ld KB, the dialogue's process peaked at %ld KB; quit in %lld ms\n",
              GetParam().name, gameGrowth, children.ru_maxrss, static_cast<long long>(quit.count()));
  EXPECT_LE(quit, std::chrono::milliseconds(platform::kPortMappingEndMilliseconds + 500));
  // The game holds nothing of the answers: a thread's stack and the devices' buffers at most.
  EXPECT_LE(gameGrowth, 1024);
  // The dialogue's process (this program started again) holds at most its program and the cap.
  EXPECT_LE(children.ru_maxrss, gameBefore + platform::kDialogueDataBytes / 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, EndlessAnswerTest,
    ::testing::Values(EndlessCase{"Description", Endless::Description, {"took longer than", "no forwarding"}},
                      EndlessCase{"DescriptionHeader", Endless::DescriptionHeader,
                                  {"took longer than", "no forwarding"}},
                      EndlessCase{"Mapping", Endless::Mapping, {"took longer than", "no forwarding"}},
                      EndlessCase{"Renewal", Endless::Renewal, {"took longer than", "renewed: "}},
                      EndlessCase{"Deletion", Endless::Deletion, {"puts 198.51.100.7 in IP.dat"}}),
    [](const ::testing::TestParamInfo<EndlessCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tavolen::testing

// The program is also the router dialogue's process, which the port-mapping helper starts as it starts
// the game's executable.
int main(int argc, char** argv) {
  const int dialogue = tavolen::platform::RunPortMappingDialogueWhenAsked(argc, argv);
  if (dialogue >= 0) return dialogue;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
