// The game's side of the router dialogue, beyond the narrow header: the renewal's interval, which the
// tests shorten.
#pragma once

#include <chrono>

namespace tavolen::platform {

// The lease is renewed when half of it has passed.
inline constexpr std::chrono::milliseconds kRenewalInterval{1800 * 1000};

// StartPortMapping, with the lease renewed every interval.
void StartPortMappingRenewingEvery(int port, std::chrono::milliseconds interval);

}  // namespace tavolen::platform
