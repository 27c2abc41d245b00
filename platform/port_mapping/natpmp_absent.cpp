// The Windows game asks the router by UPnP only: no NAT-PMP client is built into it. The helper's
// steps stay those of every system; NAT-PMP's simply finds nothing.
#include "platform/port_mapping/router.h"

namespace tavolen::platform {

struct NatPmpRouter::Gateway {};

NatPmpRouter::NatPmpRouter(const Reporter& reporter) : reporter_(reporter) {}

NatPmpRouter::~NatPmpRouter() = default;

bool NatPmpRouter::Forward(const MappingRequest&, Forwarding&) {
  reporter_.Log("NAT-PMP: not asked (this build asks by UPnP only)");
  return false;
}

void NatPmpRouter::Renew() {}

void NatPmpRouter::Delete() {}

}  // namespace tavolen::platform
