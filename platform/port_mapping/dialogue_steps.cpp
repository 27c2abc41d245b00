#include "platform/port_mapping/dialogue_steps.h"

namespace tavolen::platform {
namespace {

struct StepInfo {
  int boundMilliseconds;
  const char* name;
};

constexpr StepInfo kSteps[] = {
    {2000, "the router dialogue's start"},
    {1000, "finding the LAN addresses"},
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
