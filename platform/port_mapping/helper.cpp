// The game's side of the router dialogue. The dialogue itself runs in a process of its own
// (dialogue.h), so that nothing a device on the LAN sends can grow the game, keep a core of it busy or
// outlive its quit: one thread of the game, made only for the Server, starts that process, reads what
// it reports (log lines, news, the step it is in), tells it when to renew and when to end, and kills it
// when a step overruns its bound. At the quit the game waits a bounded time for the deletion, then the
// thread kills the process, reaps it and is joined.
#include "platform/port_mapping/helper.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/kit.h"
#include "platform/log.h"
#include "platform/port_mapping.h"
#include "platform/port_mapping/dialogue_process.h"
#include "platform/port_mapping/dialogue_steps.h"
#include "platform/port_mapping/news_slot.h"

namespace tavolen::platform {
namespace {

using Clock = std::chrono::steady_clock;

// What the game's thread and the dialogue's thread share.
struct Dialogue {
  std::mutex lock;
  std::condition_variable change;
  bool stopping = false;  // the game asked for the end
  bool ended = false;     // the process has deleted what it made, or is gone
  bool giveUp = false;    // the game waits no longer: kill the process now
  bool muted = false;     // nothing more is logged or published
  NewsSlot slot;
  DialogueProcess process;  // the game's thread only wakes its watcher
  std::thread thread;
};

std::unique_ptr<Dialogue> running;  // the game's thread only

void Log(Dialogue& dialogue, const char* text) {
  const std::lock_guard<std::mutex> hold(dialogue.lock);
  if (!dialogue.muted) LogLine("Port mapping: %s", text);
}

// Copies the field of line after tab number index (the first is 1) into field; "" when absent.
void FieldOf(const char* line, int index, char* field, std::size_t size) {
  for (int i = 0; i < index && line != nullptr; ++i) {
    line = std::strchr(line, '\t');
    if (line != nullptr) ++line;
  }
  std::size_t length = 0;
  while (line != nullptr && line[length] != '\0' && line[length] != '\t' && length + 1 < size) ++length;
  if (line != nullptr) std::memcpy(field, line, length);
  field[length] = '\0';
}

// What the dialogue's thread knows of the process.
constexpr Clock::time_point kNever = Clock::time_point::max();

struct Watch {
  Clock::time_point deadline = kNever;  // the bound of the step under way
  DialogueStep step = DialogueStep::Start;
  Clock::time_point renewal = kNever;  // when the process is told to renew
  bool told = false;                   // told to end
  bool gone = false;                   // the process has ended or must be ended
};

void Publish(Dialogue& dialogue, const char* line) {
  PortMappingNews news;
  FieldOf(line, 1, news.publicAddress, sizeof news.publicAddress);
  FieldOf(line, 2, news.lanIPv4, sizeof news.lanIPv4);
  FieldOf(line, 3, news.lanIPv6, sizeof news.lanIPv6);
  const std::lock_guard<std::mutex> hold(dialogue.lock);
  if (dialogue.muted) return;
  dialogue.slot.Publish(news);
  WakePump();
}

// Takes in one line the process reported.
void Take(Dialogue& dialogue, Watch& watch, const char* line, std::chrono::milliseconds renewal) {
  if (std::strncmp(line, "log\t", 4) == 0) {
    Log(dialogue, line + 4);
  } else if (std::strncmp(line, "news\t", 5) == 0) {
    Publish(dialogue, line);
  } else if (std::strncmp(line, "step\t", 5) == 0) {
    const int step = std::atoi(line + 5);
    watch.step =
        static_cast<DialogueStep>(step >= 0 && step < static_cast<int>(DialogueStep::Count) ? step : 0);
    watch.deadline = Clock::now() + std::chrono::milliseconds(StepBoundMilliseconds(watch.step));
  } else if (std::strcmp(line, "idle") == 0) {
    watch.deadline = kNever;
    if (!watch.told) watch.renewal = Clock::now() + renewal;
  } else if (std::strcmp(line, "ended") == 0) {
    const std::lock_guard<std::mutex> hold(dialogue.lock);
    dialogue.ended = true;
    dialogue.change.notify_all();
  }
}

// The process's reports, cut into lines in a buffer of fixed size.
class Lines {
 public:
  // Takes what the process sent. Result: false when the channel has ended (or a line overran the buffer).
  bool Read(DialogueProcess& process, int milliseconds) {
    const long got = process.Await(buffer_ + used_, sizeof buffer_ - 1 - used_, milliseconds);
    if (got < 0) return false;
    used_ += static_cast<std::size_t>(got);
    return used_ < sizeof buffer_ - 1 || std::memchr(buffer_, '\n', used_) != nullptr;
  }

  // Result: the next whole line (its newline cut), or nullptr; valid until the next call.
  const char* Next() {
    if (taken_ > 0) {
      std::memmove(buffer_, buffer_ + taken_, used_ - taken_);
      used_ -= taken_;
      taken_ = 0;
    }
    char* end = static_cast<char*>(std::memchr(buffer_, '\n', used_));
    if (end == nullptr) return nullptr;
    *end = '\0';
    taken_ = static_cast<std::size_t>(end - buffer_) + 1;
    return buffer_;
  }

 private:
  char buffer_[1024];
  std::size_t used_ = 0;
  std::size_t taken_ = 0;
};

// Result: the milliseconds the watch waits: until the step's bound or the renewal, else without end.
int WaitMilliseconds(const Watch& watch) {
  const Clock::time_point next = std::min(watch.deadline, watch.renewal);
  if (next == kNever) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Handles the game's wishes: the end asked for, or no more waiting. Result: true to kill the process.
bool FollowTheGame(Dialogue& dialogue, Watch& watch) {
  const std::lock_guard<std::mutex> hold(dialogue.lock);
  if (dialogue.stopping && !watch.told) {
    dialogue.process.Say("end\n");
    watch.told = true;
    watch.renewal = kNever;
  }
  return dialogue.giveUp;
}

// Checks the bounds. Result: true when the process must be killed for a step that overran.
bool Overran(Dialogue& dialogue, Watch& watch) {
  const auto now = Clock::now();
  if (now >= watch.renewal) {
    watch.renewal = kNever;
    dialogue.process.Say("renew\n");
    // Until the process names its first step of the renewal.
    watch.deadline = now + std::chrono::milliseconds(StepBoundMilliseconds(DialogueStep::Start));
  }
  if (now < watch.deadline) return false;
  char text[256];
  std::snprintf(text, sizeof text,
                "%s took longer than %d ms: the dialogue with the router is stopped (the router's lease ends "
                "what it made)",
                StepName(watch.step), StepBoundMilliseconds(watch.step));
  Log(dialogue, text);
  return true;
}

void RunDialogue(Dialogue& dialogue, int port, std::chrono::milliseconds renewal) {
  const int started = dialogue.process.Start(port);
  Watch watch;
  watch.deadline = Clock::now() + std::chrono::milliseconds(StepBoundMilliseconds(DialogueStep::Start));
  if (started != 0) {
    char error[128];
    DescribeSystemError(started, error, sizeof error);
    char text[192];
    std::snprintf(text, sizeof text, "no process to ask the router: %s", error);
    Log(dialogue, text);
  }
  Lines lines;
  bool alive = started == 0;
  while (alive) {
    alive = lines.Read(dialogue.process, WaitMilliseconds(watch));
    if (FollowTheGame(dialogue, watch)) break;
    for (const char* line = lines.Next(); line != nullptr; line = lines.Next())
      Take(dialogue, watch, line, renewal);
    if (alive && Overran(dialogue, watch)) break;
  }
  dialogue.process.End();
  const std::lock_guard<std::mutex> hold(dialogue.lock);
  dialogue.ended = true;
  dialogue.change.notify_all();
}

}  // namespace

void StartPortMappingRenewingEvery(int port, std::chrono::milliseconds interval) {
  if (running) return;
  auto dialogue = std::make_unique<Dialogue>();
  if (!dialogue->process.Ready()) {
    LogLine("Port mapping: no way to wake the router dialogue's watch");
    return;
  }
  LogLine("Port mapping: asking the home router to forward TCP port %d", port);
  try {
    dialogue->thread = std::thread([d = dialogue.get(), port, interval] { RunDialogue(*d, port, interval); });
  } catch (const std::system_error& error) {
    LogLine("Port mapping: no thread to ask the router: %s", error.what());
    return;
  }
  running = std::move(dialogue);
}

void StartPortMapping(int port) {
  StartPortMappingRenewingEvery(port, kRenewalInterval);
}

int TakePortMappingNews(PortMappingNews* news) {
  if (!running) return 0;
  return running->slot.Take(news);
}

void EndPortMapping() {
  if (!running) return;
  {
    const std::lock_guard<std::mutex> hold(running->lock);
    running->stopping = true;
  }
  running->process.Wake();
}

void FinishPortMapping() {
  if (!running) return;
  EndPortMapping();
  const auto start = Clock::now();
  std::unique_lock<std::mutex> hold(running->lock);
  const bool ended = running->change.wait_for(hold, std::chrono::milliseconds(kPortMappingEndMilliseconds),
                                              [] { return running->ended; });
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  if (ended) {
    LogLine("Port mapping: ended in %lld ms", static_cast<long long>(took.count()));
  } else {
    LogLine("Port mapping: the router did not answer within %d ms; its lease will end what is left",
            kPortMappingEndMilliseconds);
  }
  running->muted = true;
  running->giveUp = true;
  hold.unlock();
  running->process.Wake();
  running->thread.join();
  running.reset();
}

}  // namespace tavolen::platform
