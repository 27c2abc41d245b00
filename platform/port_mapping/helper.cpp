// The game's side of the router dialogue on Linux. The dialogue itself runs in a process of its own
// (dialogue.h), so that nothing a device on the LAN sends can grow the game, keep a core of it busy or
// outlive its quit: one thread of the game, made only for the Server, starts that process, reads what
// it reports (log lines, news, the step it is in), tells it when to renew and when to end, and kills it
// when a step overruns its bound. At the quit the game waits a bounded time for the deletion, then the
// thread kills the process, reaps it and is joined.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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
#include "platform/port_mapping/helper.h"
#include "platform/port_mapping/news_slot.h"

namespace tavolen::platform {
namespace {

using Clock = std::chrono::steady_clock;

// What the game's thread and the dialogue's thread share.
struct Dialogue {
  std::mutex lock;
  std::condition_variable change;
  bool stopping = false;   // the game asked for the end
  bool ended = false;      // the process has deleted what it made, or is gone
  bool giveUp = false;     // the game waits no longer: kill the process now
  bool muted = false;      // nothing more is logged or published
  NewsSlot slot;
  int wake[2] = {-1, -1};  // the game's thread writes a byte to wake the dialogue's thread
  std::thread thread;
};

std::unique_ptr<Dialogue> running;  // the game's thread only

void Wake(Dialogue& dialogue) {
  const char byte = 0;
  if (write(dialogue.wake[1], &byte, 1) < 0) {
    // The pipe is full, so a wake is pending anyway.
  }
}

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
  bool told = false;                          // told to end
  bool gone = false;                          // the process has ended or must be ended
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
    watch.step = static_cast<DialogueStep>(step >= 0 && step < static_cast<int>(DialogueStep::Count) ? step : 0);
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
  // Reads what the channel holds. Result: false when the channel has ended (or a line overran the buffer).
  bool Read(int channel) {
    const ssize_t got = recv(channel, buffer_ + used_, sizeof buffer_ - 1 - used_, MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) return false;
    if (got > 0) used_ += static_cast<std::size_t>(got);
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

void Say(const DialogueProcess& process, const char* word) {
  send(process.channel, word, std::strlen(word), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Result: the milliseconds poll waits: until the step's bound or the renewal, else without end.
int WaitMilliseconds(const Watch& watch) {
  const Clock::time_point next = std::min(watch.deadline, watch.renewal);
  if (next == kNever) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Handles the game's wishes: the end asked for, or no more waiting. Result: true to kill the process.
bool FollowTheGame(Dialogue& dialogue, const DialogueProcess& process, Watch& watch) {
  char drained[16];
  while (read(dialogue.wake[0], drained, sizeof drained) > 0) {
  }
  const std::lock_guard<std::mutex> hold(dialogue.lock);
  if (dialogue.stopping && !watch.told) {
    Say(process, "end\n");
    watch.told = true;
    watch.renewal = kNever;
  }
  return dialogue.giveUp;
}

// Checks the bounds. Result: true when the process must be killed for a step that overran.
bool Overran(Dialogue& dialogue, const DialogueProcess& process, Watch& watch) {
  const auto now = Clock::now();
  if (now >= watch.renewal) {
    watch.renewal = kNever;
    Say(process, "renew\n");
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
  DialogueProcess process;
  const int started = StartDialogueProcess(port, process);
  Watch watch;
  watch.deadline = Clock::now() + std::chrono::milliseconds(StepBoundMilliseconds(DialogueStep::Start));
  if (started != 0) {
    char text[160];
    std::snprintf(text, sizeof text, "no process to ask the router: %s", std::strerror(started));
    Log(dialogue, text);
  }
  Lines lines;
  bool alive = started == 0;
  while (alive) {
    pollfd entries[2] = {{process.channel, POLLIN, 0}, {dialogue.wake[0], POLLIN, 0}};
    poll(entries, 2, WaitMilliseconds(watch));
    if (FollowTheGame(dialogue, process, watch)) break;
    if (entries[0].revents != 0) alive = lines.Read(process.channel);
    for (const char* line = lines.Next(); line != nullptr; line = lines.Next()) Take(dialogue, watch, line, renewal);
    if (alive && Overran(dialogue, process, watch)) break;
  }
  EndDialogueProcess(process);
  const std::lock_guard<std::mutex> hold(dialogue.lock);
  dialogue.ended = true;
  dialogue.change.notify_all();
}

}  // namespace

void StartPortMappingRenewingEvery(int port, std::chrono::milliseconds interval) {
  if (running) return;
  auto dialogue = std::make_unique<Dialogue>();
  if (pipe2(dialogue->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    LogLine("Port mapping: no pipe to reach the router dialogue: %s", std::strerror(errno));
    return;
  }
  LogLine("Port mapping: asking the home router to forward TCP port %d", port);
  try {
    dialogue->thread = std::thread([d = dialogue.get(), port, interval] { RunDialogue(*d, port, interval); });
  } catch (const std::system_error& error) {
    LogLine("Port mapping: no thread to ask the router: %s", error.what());
    close(dialogue->wake[0]);
    close(dialogue->wake[1]);
    return;
  }
  running = std::move(dialogue);
}

void StartPortMapping(int port) { StartPortMappingRenewingEvery(port, kRenewalInterval); }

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
  Wake(*running);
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
  Wake(*running);
  running->thread.join();
  close(running->wake[0]);
  close(running->wake[1]);
  running.reset();
}

}  // namespace tavolen::platform
