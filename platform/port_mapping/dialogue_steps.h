// The steps of the router dialogue that wait on the network, each with the longest the game lets it
// take: the library's own wait and a margin. The dialogue's process names each step as it begins it,
// and the game ends the process when a step overruns its bound, whatever a device keeps sending.
#pragma once

namespace tavolen::platform {

enum class DialogueStep {
  Start,          // from the process's start to its first step
  LanAddresses,   // this machine's addresses: no packet leaves
  UpnpDiscovery,  // SSDP discovery, which waits 2 s for answers to each type searched for in turn
  UpnpDevice,     // the description of each device found, and its connection's status
  UpnpRequest,    // one SOAP request to the gateway's control
  NatPmpRequest,  // one NAT-PMP request, answered within 2 s with the library's resends
  Count,
};

// Result: the milliseconds step may take at most.
int StepBoundMilliseconds(DialogueStep step);

// What the log says of step when it overruns: "UPnP discovery", ...
const char* StepName(DialogueStep step);

}  // namespace tavolen::platform
