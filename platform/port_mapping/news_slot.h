// The one synchronised slot through which the port-mapping helper hands its findings to the game.
#pragma once

#include <mutex>

#include "platform/port_mapping.h"

namespace tavolen::platform {

class NewsSlot {
 public:
  // Replaces what the slot holds and marks it as news.
  void Publish(const PortMappingNews& news);

  // Result: 1 when something was published since the last take (the latest is copied to *news), else 0.
  int Take(PortMappingNews* news);

 private:
  std::mutex lock_;
  PortMappingNews news_;
  bool fresh_ = false;
};

}  // namespace tavolen::platform
