// The router dialogue's process, seen from the game: the game's executable started again with the
// internal argument and its end of the channel, under limits of memory and processor time that it cannot
// lift (on Linux resource limits it sets itself before it reads anything from the network, on Windows a
// job object it is put into before it runs); the channel both ways; a wake for the game's thread that
// watches it; its end. Only this part knows the system: the watching (helper.cpp) is the same on both.
#pragma once

#include <cstddef>
#include <memory>

namespace tavolen::platform {

// What the dialogue's process may take. Linux: this much memory for its data (heap and private
// mappings, above what the program holds once loaded) and in all (its address space, likewise).
// Windows: this much committed memory in all, the loaded program included. Both: processor time over
// its whole life. A router's answer larger than the memory cap makes the library's buffer fail.
inline constexpr long kDialogueDataBytes = 8L << 20;
inline constexpr long kDialogueAddressSpaceBytes = 16L << 20;
inline constexpr long kDialogueCommitBytes = 32L << 20;
inline constexpr int kDialogueProcessorSeconds = 10;

// Whether the memory limits apply: not in a build under AddressSanitizer, whose shadow memory and own
// mappings cannot live within an address-space or data limit (its allocator would abort the process).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kDialogueMemoryLimited = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kDialogueMemoryLimited = false;
#else
inline constexpr bool kDialogueMemoryLimited = true;
#endif
#else
inline constexpr bool kDialogueMemoryLimited = true;
#endif

class DialogueProcess {
 public:
  DialogueProcess();
  ~DialogueProcess();  // ends the process (End) when it still runs
  DialogueProcess(const DialogueProcess&) = delete;
  DialogueProcess& operator=(const DialogueProcess&) = delete;

  // Result: true when the wake could be made; Start needs it.
  bool Ready() const;

  // Starts the process for TCP port. Result: 0, or the system's error code (nothing is left then).
  int Start(int port);

  // Waits at most milliseconds (-1: without end) for the process's bytes or a wake, and takes what came,
  // at most size bytes. Result: the bytes taken, 0 when none came, -1 once the channel has ended.
  long Await(char* buffer, std::size_t size, int milliseconds);

  // Makes Await return at once, now or at its next call. Any thread may call it.
  void Wake();

  // Sends word without waiting for the process to read it.
  void Say(const char* word);

  // Kills the process and reaps it, closing the channel. Does nothing for one not started.
  void End();

  struct Parts;

 private:
  std::unique_ptr<Parts> parts_;
};

// Writes the text of the system's error code (as Start returns it) into text.
void DescribeSystemError(int code, char* text, std::size_t size);

}  // namespace tavolen::platform
