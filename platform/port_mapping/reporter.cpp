/*
 * Formats each message, cut at 511 characters, before locking; the mute check and the logging
 * share the lock, so whoever mutes under it waits out a line.
 */
#include "platform/port_mapping/reporter.h"

#include <cstdarg>
#include <cstdio>

namespace tavolen::platform {

void Reporter::Log(const char* format, ...) const {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  const std::lock_guard<std::mutex> hold(state_->lock);
  if (!state_->muted) LogLine("Port mapping: %s", text);
}

}  // namespace tavolen::platform
