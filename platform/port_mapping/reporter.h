// How the router dialogue reports. In its own process (the game's way) every line, every step
// begun and every piece of news goes to the game over the dialogue's channel, which the game reads.
// Run in a test's own process, it logs to that process's log through the shared state of its run, which
// can mute it.
#pragma once

#include <memory>
#include <mutex>

#include "platform/log.h"
#include "platform/port_mapping.h"
#include "platform/port_mapping/dialogue_channel.h"
#include "platform/port_mapping/dialogue_steps.h"

namespace tavolen::platform {

struct ReporterState {
  std::mutex lock;     // held while the helper logs or wakes the pump
  bool muted = false;  // the game has stopped waiting: neither any more
};

class Reporter {
 public:
  explicit Reporter(std::shared_ptr<ReporterState> state) : state_(std::move(state)) {}
  // Reports over the dialogue's channel to the game.
  explicit Reporter(ChannelEnd channel) : channel_(channel) {}

  // Logs "Port mapping: " and the formatted text to Log.txt, unless the helper has been muted.
  void Log(const char* format, ...) const __attribute__((format(TAVOLEN_LOG_FORMAT, 2, 3)));

  // Tells the game that step begins (its bound runs from now); nothing in the game's own process.
  void Begin(DialogueStep step) const;

  // Tells the game that the dialogue waits for the game's word, bound by no step.
  void Idle() const;

  // Hands the news to the game over the channel.
  void Publish(const PortMappingNews& news) const;

  // Tells the game that what was made is deleted and the process ends.
  void Ended() const;

 private:
  void Send(const char* line) const;

  std::shared_ptr<ReporterState> state_;
  ChannelEnd channel_ = kNoChannel;
};

}  // namespace tavolen::platform
