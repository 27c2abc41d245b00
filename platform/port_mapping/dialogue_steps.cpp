#include "platform/port_mapping/dialogue_steps.h"

namespace tavolen::platform {
namespace {

struct StepInfo {
  int boundMilliseconds;
  const char* name;
};

// The first two steps send nothing to the network, so no device can draw them out: their bounds only
// end a process that hangs, and are wide enough for a busy machine (one that loads the executable slowly,
// or scans it before it runs).
constexpr StepInfo kSteps[] = {
    {10000, "the router dialogue's start"},
    {5000, "finding the LAN addresses"},
    {10000, "UPnP discovery"},
    {4000, "reading the UPnP gateway's description"},
    {3000, "a UPnP request"},
    {3000, "a NAT-PMP request"},
};
static_assert(sizeof kSteps / sizeof kSteps[0] == static_cast<int>(DialogueStep::Count));

}  // namespace

int StepBoundMilliseconds(DialogueStep step) { return kSteps[static_cast<int>(step)].boundMilliseconds; }

const char* StepName(DialogueStep step) { return kSteps[static_cast<int>(step)].name; }

}  // namespace tavolen::platform
