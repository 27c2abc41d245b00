// The port-mapping helper of the Windows game: one thread per Server, made when the Server starts
// listening (Linux runs the same steps in a process of its own, helper.cpp). It finds the
// LAN addresses, asks the router (UPnP IGD, else NAT-PMP), renews the lease while the match lasts and
// deletes the forwarding at the end. The game never joins it: it waits a bounded time for the deletion,
// then leaves the thread to finish alone and silent.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/kit.h"
#include "platform/log.h"
#include "platform/port_mapping.h"
#include "platform/port_mapping/address_class.h"
#include "platform/port_mapping/local_addresses.h"
#include "platform/port_mapping/news_slot.h"
#include "platform/port_mapping/router.h"

namespace tavolen::platform {
namespace {

constexpr auto kRenewalInterval = std::chrono::seconds(kLeaseSeconds / 2);

// What the game's thread and the helper share.
struct Helper {
  std::mutex lock;
  std::condition_variable change;
  bool stopping = false;  // the game asked for the end
  bool ended = false;     // the helper has deleted what it made and returns
  NewsSlot slot;
  std::shared_ptr<ReporterState> reporter = std::make_shared<ReporterState>();
};

std::shared_ptr<Helper> running;  // the game's thread only

// Hands news to the game and wakes its pump, unless the game has stopped waiting for the helper: the
// window and its pump may be gone by then.
void Publish(Helper& helper, const PortMappingNews& news) {
  const std::lock_guard<std::mutex> hold(helper.reporter->lock);
  if (helper.reporter->muted) return;
  helper.slot.Publish(news);
  WakePump();
}

// Waits until the game asks for the end or the time has passed. Result: true when asked to end.
bool AwaitEnd(Helper& helper, std::chrono::seconds time) {
  std::unique_lock<std::mutex> hold(helper.lock);
  return helper.change.wait_for(hold, time, [&helper] { return helper.stopping; });
}

bool Stopping(Helper& helper) {
  const std::lock_guard<std::mutex> hold(helper.lock);
  return helper.stopping;
}

// Puts the router's public address on the screen when the internet can reach it; says why not otherwise.
void OfferPublicAddress(const Reporter& reporter, const char* protocol, const Forwarding& made, int port,
                        PortMappingNews& news) {
  if (made.publicAddress[0] == '\0') return;
  const AddressClass type = ClassifyAddress(made.publicAddress);
  if (!ReachableFromOutside(type)) {
    reporter.Log("%s: the gateway's public address %s is %s, so the gateway sits behind another NAT (or has "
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
const char* Forward(Helper& helper, UpnpRouter& upnp, NatPmpRouter& natpmp, const MappingRequest& request,
                    Forwarding& made) {
  // The end may be asked for during each step: nothing more is asked of the router then.
  if (!Stopping(helper) && upnp.Discover() && !Stopping(helper) && upnp.Forward(request, made)) return "UPnP";
  made = Forwarding{};
  if (!Stopping(helper) && natpmp.Forward(request, made)) return "NAT-PMP";
  return nullptr;
}

void RunHelper(const std::shared_ptr<Helper>& helper, int port) {
  const Reporter reporter(helper->reporter);
  PortMappingNews news;
  FindLanAddresses(news);
  LogLanAddresses(reporter, news);
  Publish(*helper, news);
  UpnpRouter upnp(reporter);
  NatPmpRouter natpmp(reporter);
  const MappingRequest request{port};
  Forwarding made;
  const char* protocol = Forward(*helper, upnp, natpmp, request, made);
  if (protocol != nullptr) {
    OfferPublicAddress(reporter, protocol, made, port, news);
    Publish(*helper, news);
  } else if (!Stopping(*helper)) {
    reporter.Log("no forwarding: the Server is reachable on its LAN only");
  }
  if (!Stopping(*helper)) upnp.OpenPinhole(news.lanIPv6);
  while (!AwaitEnd(*helper, kRenewalInterval)) {
    upnp.Renew();
    natpmp.Renew();
  }
  upnp.Delete();
  natpmp.Delete();
  const std::lock_guard<std::mutex> hold(helper->lock);
  helper->ended = true;
  helper->change.notify_all();
}

}  // namespace

// The Windows game asks the router from its own process: no process is ever started for it.
int RunPortMappingDialogueWhenAsked(int, char**) { return -1; }

void StartPortMapping(int port) {
  if (running) return;
  running = std::make_shared<Helper>();
  LogLine("Port mapping: asking the home router to forward TCP port %d", port);
  try {
    std::thread([helper = running, port] { RunHelper(helper, port); }).detach();
  } catch (const std::system_error& error) {
    LogLine("Port mapping: no thread to ask the router: %s", error.what());
    running.reset();
  }
}

int TakePortMappingNews(PortMappingNews* news) {
  if (!running) return 0;
  return running->slot.Take(news);
}

void EndPortMapping() {
  if (!running) return;
  const std::lock_guard<std::mutex> hold(running->lock);
  running->stopping = true;
  running->change.notify_all();
}

void FinishPortMapping() {
  if (!running) return;
  EndPortMapping();
  const auto start = std::chrono::steady_clock::now();
  std::unique_lock<std::mutex> hold(running->lock);
  const bool ended = running->change.wait_for(hold, std::chrono::milliseconds(kPortMappingEndMilliseconds),
                                              [] { return running->ended; });
  hold.unlock();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  if (ended) {
    LogLine("Port mapping: ended in %lld ms", static_cast<long long>(took.count()));
  } else {
    const std::lock_guard<std::mutex> mute(running->reporter->lock);
    running->reporter->muted = true;
    LogLine("Port mapping: the router did not answer within %d ms; its lease will end what is left",
            kPortMappingEndMilliseconds);
  }
  running.reset();
}

}  // namespace tavolen::platform
