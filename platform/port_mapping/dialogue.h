// The router dialogue in a process of its own: the game's executable started again with an internal
// argument and the channel (on Linux a connected socket as descriptor 3, on Windows an inherited pipe
// whose handle the command line names). It finds the LAN addresses, asks the router for the forwarding
// and the pinhole, renews them when the game says "renew" and deletes them when the game says "end" (or
// goes), reporting everything over the channel. It runs under limits of memory and processor time set
// before it asks anything (dialogue_process.h).
#pragma once

#include "platform/port_mapping/dialogue_channel.h"

namespace tavolen::platform {

inline constexpr const char* kDialogueArgument = "--tavolen-router-dialogue";
inline constexpr int kDialogueChannel = 3;

// Runs the dialogue for TCP port, reporting over channel, until the game ends it. Result: the
// process's exit status, 0.
int RunRouterDialogue(int port, ChannelEnd channel);

// Result: the port named by text, or 0 when it names none.
int DialoguePortOf(const char* text);

}  // namespace tavolen::platform
