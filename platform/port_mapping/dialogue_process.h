// The router dialogue's process, seen from both sides: the game starts it (its own executable again,
// with the internal argument) and ends it; the process puts itself under its limits before it asks
// anything of the network.
#pragma once

#include <sys/types.h>

namespace tavolen::platform {

// What the dialogue's process may take: this much memory for its data (heap and private mappings,
// above what the program holds once loaded) and in all (its address space, likewise), and processor
// time over its whole life. A router's answer larger than the memory cap makes the library's buffer fail.
inline constexpr long kDialogueDataBytes = 8L << 20;
inline constexpr long kDialogueAddressSpaceBytes = 16L << 20;
inline constexpr int kDialogueProcessorSeconds = 10;

struct DialogueProcess {
  pid_t pid = -1;
  int channel = -1;  // the game's end of the channel
};

// Starts the dialogue's process for TCP port. Result: 0, or an errno value (nothing is left then).
int StartDialogueProcess(int port, DialogueProcess& process);

// Kills the process and reaps it, closing the channel. Does nothing for one not started.
void EndDialogueProcess(DialogueProcess& process);

// In the dialogue's process: dies with the game's process (or ends at once when that is already gone),
// and takes on the limits above.
void EnterDialogueLimits(pid_t game);

}  // namespace tavolen::platform
