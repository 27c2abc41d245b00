// The router dialogue's own process: the steps the game's thread never waits for. A device that never
// ends its answer holds this process only, which the game ends when a step overruns its bound or when
// the game quits; the limits keep what it may take of memory and processor time small meanwhile.
#include "platform/port_mapping/dialogue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/port_mapping.h"
#include "platform/port_mapping/address_class.h"
#include "platform/port_mapping/dialogue_channel.h"
#include "platform/port_mapping/local_addresses.h"
#include "platform/port_mapping/router.h"

namespace tavolen::platform {
namespace {

enum class Word { None, Renew, End };

// The game's words over the channel, read one line at a time; the end of the channel counts as "end".
class GameWords {
 public:
  explicit GameWords(ChannelEnd channel) : channel_(channel) {}

  // Result: the next word, waiting for it when wait is true; Word::None when none came without waiting.
  Word Next(bool wait) {
    if (ended_) return Word::End;
    if (!GameSpoke(channel_, wait)) return Word::None;
    char line[8] = {};
    const std::size_t got = ReceiveFromGame(channel_, line, sizeof line - 1);
    if (got == 0 || std::strncmp(line, "renew\n", 6) != 0) {
      ended_ = true;
      return Word::End;
    }
    return Word::Renew;
  }

  // Result: true once the game has said "end" (asked without waiting).
  bool Ending() { return Next(false) == Word::End; }

 private:
  ChannelEnd channel_;
  bool ended_ = false;
};

// Puts the router's public address into news when the internet can reach it; says why not otherwise.
void OfferPublicAddress(const Reporter& reporter, const char* protocol, const Forwarding& made, int port,
                        PortMappingNews& news) {
  if (made.publicAddress[0] == '\0') return;
  const AddressClass type = ClassifyAddress(made.publicAddress);
  if (!ReachableFromOutside(type)) {
    reporter.Log(
        "%s: the gateway's public address %s is %s, so the gateway sits behind another NAT (or has "
        "no public address): it is not offered as the address to give",
        protocol, made.publicAddress, AddressClassName(type));
    return;
  }
  if (made.externalPort == port) {
    std::snprintf(news.publicAddress, sizeof news.publicAddress, "%s", made.publicAddress);
  } else {
    std::snprintf(news.publicAddress, sizeof news.publicAddress, "%s:%d", made.publicAddress,
                  made.externalPort);
  }
  reporter.Log("%s: public address %s (%s): a player on the internet puts %s in IP.dat", protocol,
               made.publicAddress, AddressClassName(type), news.publicAddress);
}

void LogLanAddresses(const Reporter& reporter, const PortMappingNews& news) {
  if (news.lanIPv4[0] == '\0' && news.lanIPv6[0] == '\0') {
    reporter.Log("this machine has no LAN address on a default route");
    return;
  }
  reporter.Log("this machine's LAN addresses: %s%s%s", news.lanIPv4,
               news.lanIPv4[0] != '\0' && news.lanIPv6[0] != '\0' ? ", " : "", news.lanIPv6);
}

// Result: the protocol that made the forwarding, or nullptr.
const char* Forward(GameWords& words, UpnpRouter& upnp, NatPmpRouter& natpmp, const MappingRequest& request,
                    Forwarding& made) {
  // The end may be asked for during each step: nothing more is asked of the router then.
  if (!words.Ending() && upnp.Discover() && !words.Ending() && upnp.Forward(request, made)) return "UPnP";
  made = Forwarding{};
  if (!words.Ending() && natpmp.Forward(request, made)) return "NAT-PMP";
  return nullptr;
}

}  // namespace

int DialoguePortOf(const char* text) {
  char* end = nullptr;
  const long port = std::strtol(text, &end, 10);
  return *end == '\0' && port > 0 && port < 65536 ? static_cast<int>(port) : 0;
}

int RunRouterDialogue(int port, ChannelEnd channel) {
  const Reporter reporter(channel);
  GameWords words(channel);
  PortMappingNews news;
  reporter.Begin(DialogueStep::LanAddresses);
  FindLanAddresses(news);
  LogLanAddresses(reporter, news);
  reporter.Publish(news);
  UpnpRouter upnp(reporter);
  NatPmpRouter natpmp(reporter);
  const MappingRequest request{port};
  Forwarding made;
  const char* protocol = Forward(words, upnp, natpmp, request, made);
  if (protocol != nullptr) {
    OfferPublicAddress(reporter, protocol, made, port, news);
    reporter.Publish(news);
  } else if (!words.Ending()) {
    reporter.Log("no forwarding: the Server is reachable on its LAN only");
  }
  if (!words.Ending()) upnp.OpenPinhole(news.lanIPv6);
  reporter.Idle();
  while (words.Next(true) == Word::Renew) {
    upnp.Renew();
    natpmp.Renew();
    reporter.Idle();
  }
  upnp.Delete();
  natpmp.Delete();
  reporter.Ended();
  return 0;
}

}  // namespace tavolen::platform
