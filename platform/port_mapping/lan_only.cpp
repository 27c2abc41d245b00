// The stand-in where no router client is built in yet (Windows): no forwarding is asked for; the
// Server's screen shows this machine's LAN addresses, which take no more than a route lookup.
#include "platform/log.h"
#include "platform/port_mapping.h"
#include "platform/port_mapping/local_addresses.h"
#include "platform/port_mapping/news_slot.h"

namespace tavolen::platform {
namespace {

NewsSlot slot;
bool started = false;

}  // namespace

void StartPortMapping(int port) {
  if (started) return;
  started = true;
  PortMappingNews news;
  FindLanAddresses(news);
  LogLine("Port mapping: not asked for on this system; port %d is reachable on the LAN at %s%s%s", port,
          news.lanIPv4, news.lanIPv4[0] != '\0' && news.lanIPv6[0] != '\0' ? ", " : "", news.lanIPv6);
  slot.Publish(news);
}

int TakePortMappingNews(PortMappingNews* news) { return slot.Take(news); }

void EndPortMapping() {}

void FinishPortMapping() { started = false; }

}  // namespace tavolen::platform
