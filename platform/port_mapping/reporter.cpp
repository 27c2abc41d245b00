#include "platform/port_mapping/reporter.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace tavolen::platform {

void Reporter::Log(const char* format, ...) const {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (channel_ != kNoChannel) {
    // A line of the channel holds no newline of its own.
    for (char* c = text; *c != '\0'; ++c) *c = *c == '\n' || *c == '\r' ? ' ' : *c;
    char line[sizeof text + 8];
    std::snprintf(line, sizeof line, "log\t%s\n", text);
    Send(line);
    return;
  }
  const std::lock_guard<std::mutex> hold(state_->lock);
  if (!state_->muted) LogLine("Port mapping: %s", text);
}

void Reporter::Begin(DialogueStep step) const {
  char line[16];
  std::snprintf(line, sizeof line, "step\t%d\n", static_cast<int>(step));
  Send(line);
}

void Reporter::Idle() const {
  Send("idle\n");
}

void Reporter::Publish(const PortMappingNews& news) const {
  char line[sizeof news + 16];
  std::snprintf(line, sizeof line, "news\t%s\t%s\t%s\n", news.publicAddress, news.lanIPv4, news.lanIPv6);
  Send(line);
}

void Reporter::Ended() const {
  Send("ended\n");
}

void Reporter::Send(const char* line) const {
  // The game reads the channel until it ends the process; a game gone leaves nobody to tell.
  if (channel_ != kNoChannel) SendToGame(channel_, line, std::strlen(line));
}

}  // namespace tavolen::platform
