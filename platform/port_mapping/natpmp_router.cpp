// NAT-PMP through libnatpmp: UDP requests to the default gateway, each answer awaited for a bounded time
// (the library's own retries would go on for a minute).
#include <arpa/inet.h>
#include <natpmp.h>
#include <sys/select.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>

#include "platform/port_mapping/natpmp_reply.h"
#include "platform/port_mapping/router.h"

namespace tavolen::platform {
namespace {

using Clock = std::chrono::steady_clock;

// How long one request waits for its answer, the library's resends included.
constexpr auto kAnswerWait = std::chrono::milliseconds(2000);

const char* NatPmpErrorText(int code) {
  switch (code) {
    case NATPMP_ERR_NOGATEWAYSUPPORT:
      return "the gateway does not answer";
    case NATPMP_ERR_RECVFROM:
      return "nothing listens on the gateway";
    case NATPMP_ERR_WRONGPACKETSOURCE:
      return "an answer from another address";
    case NATPMP_ERR_UNSUPPORTEDVERSION:
      return "an answer of another version";
    case NATPMP_ERR_UNSUPPORTEDOPCODE:
      return "an answer to another request";
    case NATPMP_ERR_NOTAUTHORIZED:
      return "not authorised";
    case NATPMP_ERR_NETWORKFAILURE:
      return "the gateway has no network";
    case NATPMP_ERR_OUTOFRESOURCES:
      return "the gateway is out of resources";
    case NATPMP_ERR_UNDEFINEDERROR:
      return "an unknown error of the gateway";
    default:
      return "the request failed";
  }
}

}  // namespace

struct NatPmpRouter::Gateway {
  explicit Gateway(const Reporter& logTo) : reporter(logTo) {}
  ~Gateway() { closenatpmp(&natpmp); }

  const Reporter& reporter;
  natpmp_t natpmp{};
  int port = 0;
  int externalPort = 0;  // 0 while nothing is mapped

  // Takes a waiting datagram that is not a whole reply of expectedSize bytes off the socket before
  // libnatpmp reads it. Result: true when one was dropped.
  bool DropMisfit(int expectedSize) {
    unsigned char head[kMappingReplySize];
    const ssize_t size = recv(natpmp.s, head, sizeof head, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
    if (size < 0 || NatPmpReplyFits(head, static_cast<int>(size), expectedSize)) {
      return false;
    }
    recv(natpmp.s, head, sizeof head, MSG_DONTWAIT);
    reporter.Log("NAT-PMP: a reply of %zd bytes is dropped (a whole one has %d)", size, expectedSize);
    return true;
  }

  // Waits for the answer of expectedSize bytes to the request just sent, letting the library resend,
  // until kAnswerWait has passed. Result: 0 with *answer set, or a NATPMP_ERR_ code.
  int Await(int expectedSize, natpmpresp_t* answer) {
    reporter.Begin(DialogueStep::NatPmpRequest);
    const auto deadline = Clock::now() + kAnswerWait;
    for (;;) {
      const int result = DropMisfit(expectedSize) ? NATPMP_TRYAGAIN : readnatpmpresponseorretry(&natpmp, answer);
      if (result != NATPMP_TRYAGAIN) return result;
      const auto left = deadline - Clock::now();
      if (left <= Clock::duration::zero()) return NATPMP_ERR_NOGATEWAYSUPPORT;
      SleepUntilReadable(std::chrono::duration_cast<std::chrono::microseconds>(left).count());
    }
  }

  // Sleeps until the socket has a datagram, the library's next resend is due, or leftMicroseconds pass.
  void SleepUntilReadable(long long leftMicroseconds) {
    timeval wait{};
    getnatpmprequesttimeout(&natpmp, &wait);
    if (wait.tv_sec * 1000000LL + wait.tv_usec > leftMicroseconds) {
      wait.tv_sec = static_cast<time_t>(leftMicroseconds / 1000000);
      wait.tv_usec = static_cast<suseconds_t>(leftMicroseconds % 1000000);
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(natpmp.s, &readable);
    select(natpmp.s + 1, &readable, nullptr, nullptr, &wait);
  }

  // Asks for TCP port forwarded from wantedExternal with lifetime seconds (0 deletes). Result: as Await.
  int Map(int wantedExternal, int lifetime, natpmpresp_t* answer) {
    const int sent = sendnewportmappingrequest(&natpmp, NATPMP_PROTOCOL_TCP, static_cast<uint16_t>(port),
                                               static_cast<uint16_t>(wantedExternal),
                                               static_cast<uint32_t>(lifetime));
    if (sent < 0) return sent;
    return Await(kMappingReplySize, answer);
  }
};

NatPmpRouter::NatPmpRouter(const Reporter& reporter) : reporter_(reporter) {}

NatPmpRouter::~NatPmpRouter() = default;

bool NatPmpRouter::Forward(const MappingRequest& request, Forwarding& made) {
  gateway_ = std::make_unique<Gateway>(reporter_);
  gateway_->port = request.port;
  const int opened = initnatpmp(&gateway_->natpmp, 0, 0);
  if (opened < 0) {
    reporter_.Log("NAT-PMP: no default gateway to ask (%d)", opened);
    gateway_.reset();
    return false;
  }
  char gatewayText[INET_ADDRSTRLEN] = {};
  in_addr gatewayAddress{};
  gatewayAddress.s_addr = gateway_->natpmp.gateway;
  inet_ntop(AF_INET, &gatewayAddress, gatewayText, sizeof gatewayText);
  natpmpresp_t answer{};
  int result = sendpublicaddressrequest(&gateway_->natpmp);
  if (result >= 0) result = gateway_->Await(kPublicAddressReplySize, &answer);
  if (result < 0 || answer.type != NATPMP_RESPTYPE_PUBLICADDRESS) {
    reporter_.Log("NAT-PMP: gateway %s gave no public address: %s (%d)", gatewayText, NatPmpErrorText(result),
                  result);
    return false;
  }
  inet_ntop(AF_INET, &answer.pnu.publicaddress.addr, made.publicAddress, sizeof made.publicAddress);
  result = gateway_->Map(request.port, kLeaseSeconds, &answer);
  if (result < 0 || answer.type != NATPMP_RESPTYPE_TCPPORTMAPPING || answer.pnu.newportmapping.lifetime == 0) {
    reporter_.Log("NAT-PMP: no forwarding: gateway %s refused TCP port %d: %s (%d)", gatewayText, request.port,
                  NatPmpErrorText(result), result);
    return false;
  }
  if (answer.pnu.newportmapping.mappedpublicport == 0) {
    // No player can reach port 0: a refusal, with nothing to renew or delete.
    reporter_.Log("NAT-PMP: no forwarding: gateway %s granted external port 0 for TCP port %d", gatewayText,
                  request.port);
    return false;
  }
  gateway_->externalPort = answer.pnu.newportmapping.mappedpublicport;
  made.externalPort = gateway_->externalPort;
  reporter_.Log("NAT-PMP: gateway %s forwards TCP external port %d to port %d of this machine, lease %u s",
                gatewayText, made.externalPort, request.port,
                static_cast<unsigned>(answer.pnu.newportmapping.lifetime));
  return true;
}

void NatPmpRouter::Renew() {
  if (!gateway_ || gateway_->externalPort == 0) return;
  natpmpresp_t answer{};
  const int result = gateway_->Map(gateway_->externalPort, kLeaseSeconds, &answer);
  reporter_.Log("NAT-PMP: lease of external port %d renewed: %s", gateway_->externalPort,
                result < 0 ? NatPmpErrorText(result) : "yes");
}

void NatPmpRouter::Delete() {
  if (!gateway_ || gateway_->externalPort == 0) return;
  natpmpresp_t answer{};
  const int result = gateway_->Map(0, 0, &answer);
  reporter_.Log("NAT-PMP: forwarding of external port %d deleted: %s", gateway_->externalPort,
                result < 0 ? NatPmpErrorText(result) : "yes");
  gateway_->externalPort = 0;
}

}  // namespace tavolen::platform
