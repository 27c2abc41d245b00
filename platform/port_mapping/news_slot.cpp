/*
 * Hands the latest news between threads under one lock: publishing again before a take overwrites
 * what was there unseen.
 */
#include "platform/port_mapping/news_slot.h"

namespace tavolen::platform {

void NewsSlot::Publish(const PortMappingNews& news) {
  const std::lock_guard<std::mutex> hold(lock_);
  news_ = news;
  fresh_ = true;
}

int NewsSlot::Take(PortMappingNews* news) {
  const std::lock_guard<std::mutex> hold(lock_);
  if (!fresh_) return 0;
  *news = news_;
  fresh_ = false;
  return 1;
}

}  // namespace tavolen::platform
