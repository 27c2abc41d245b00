// The tests' stand-in for the port-mapping helper: nothing is sent anywhere; the test publishes the news
// it wants the Server's screen to show, and the calls are listed with the kit's.
#include <string>

#include "platform/headless/headless.h"
#include "platform/headless/state.h"
#include "platform/port_mapping.h"
#include "platform/port_mapping/news_slot.h"

namespace tavolen::platform {
namespace {

NewsSlot& Slot() {
  static NewsSlot slot;
  return slot;
}

}  // namespace

void headless::PublishPortMappingNews(const PortMappingNews& news) { Slot().Publish(news); }

void headless::ForgetPortMappingNews() {
  PortMappingNews stale;
  Slot().Take(&stale);
}

void StartPortMapping(int port) { headless::State().kitCalls.push_back("StartPortMapping " + std::to_string(port)); }

int TakePortMappingNews(PortMappingNews* news) { return Slot().Take(news); }

void EndPortMapping() { headless::State().kitCalls.emplace_back("EndPortMapping"); }

void FinishPortMapping() { headless::State().kitCalls.emplace_back("FinishPortMapping"); }

}  // namespace tavolen::platform
