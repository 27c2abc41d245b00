// UPnP IGD through libminiupnpc: SSDP discovery on the LAN, the device's description, then SOAP calls,
// each begun as a step of the dialogue, so that the game can bound how long it takes.
#ifdef _WIN32
#include <winsock2.h>
#endif
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>

#include <cstdio>

#include "platform/port_mapping/router.h"

namespace tavolen::platform {
namespace {

// How long discovery waits for devices to answer.
constexpr int kDiscoveryMilliseconds = 2000;
// UPnP's error for an external port that another machine holds.
constexpr int kConflictInMappingEntry = 718;
// Some routers grant only mappings without a lease; the game deletes its mapping itself.
constexpr int kOnlyPermanentLeasesSupported = 725;

// The device types searched for at once: the gateway device and its connection services, versions 1 and 2.
const char* const kSearchedTypes[] = {
    "urn:schemas-upnp-org:device:InternetGatewayDevice:1",
    "urn:schemas-upnp-org:device:InternetGatewayDevice:2",
    "urn:schemas-upnp-org:service:WANIPConnection:1",
    "urn:schemas-upnp-org:service:WANPPPConnection:1",
    nullptr,
};

// Turns a result code into text that can be handed to %s. strupnperror gives a null pointer for
// codes it does not know, and passing that to the log's format would be undefined, so such codes
// read "unknown error".
const char* ErrorText(int code) {
  const char* text = strupnperror(code);
  return text != nullptr ? text : "unknown error";
}

}  // namespace

// What is known of one gateway, together with the state of what was asked of it. The SOAP calls
// take numbers as text, so the ports and the lease are kept as strings and reused unchanged by
// Renew and Delete. An empty externalPort or pinhole doubles as the flag that there is nothing to
// renew or delete. The type is complete only from here on, so members of UpnpRouter that destroy
// it must be defined below.
struct UpnpRouter::Igd {
  UPNPUrls urls{};
  IGDdatas data{};
  char lanAddress[64] = {};
  char port[8] = {};          // the internal port, as text
  char externalPort[8] = {};  // "" until a forwarding is made
  // Seconds as text; 12 bytes hold any 32-bit int, the longest being "-2147483648" with its
  // terminator.
  char lease[12] = {};
  char pinhole[16] = {};  // the pinhole's id, "" while none
  // The same gateway found over IPv6: it grants a pinhole only to the address the request comes from.
  UPNPUrls urls6{};
  IGDdatas data6{};

  // The library allocates the URL strings and this struct owns them. Both sets start zeroed, so
  // freeing one that was never filled does nothing.
  ~Igd() {
    FreeUPNPUrls(&urls);
    FreeUPNPUrls(&urls6);
  }
};

UpnpRouter::UpnpRouter(const Reporter& reporter) : reporter_(reporter) {
#ifdef _WIN32
  // The library's sockets need Winsock started on this thread's process; the count keeps it balanced.
  WSADATA data;
  winsockStarted_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
#endif
}

// Sends nothing to the gateway: a mapping or pinhole still wanted gone has to be removed with
// Delete first.
UpnpRouter::~UpnpRouter() {
  igd_.reset();
#ifdef _WIN32
  if (winsockStarted_) WSACleanup();
#endif
}

// Fills igd_ when a gateway is found; the other methods that test igd_ do nothing without it.
bool UpnpRouter::Discover() {
  int error = 0;
  reporter_.Begin(DialogueStep::UpnpDiscovery);
  UPNPDev* devices = upnpDiscoverDevices(kSearchedTypes, kDiscoveryMilliseconds, nullptr, nullptr,
                                         UPNP_LOCAL_PORT_ANY, 0, 2, &error, 1);
  if (devices == nullptr) {
    reporter_.Log("UPnP: no gateway answered discovery within %d ms", kDiscoveryMilliseconds);
    return false;
  }
  // Made before the description is read, because the library writes straight into its fields.
  // Assigning also frees an earlier gateway's URLs.
  igd_ = std::make_unique<Igd>();
  reporter_.Begin(DialogueStep::UpnpDevice);
  const int found = UPNP_GetValidIGD(devices, &igd_->urls, &igd_->data, igd_->lanAddress,
                                     static_cast<int>(sizeof igd_->lanAddress));
  // The URLs, service data and address have been copied into igd_, so the device list can go
  // whatever the result was.
  freeUPNPDevlist(devices);
  if (found == 1 || found == 2) {
    reporter_.Log("UPnP: gateway %s%s, this machine %s", igd_->urls.rootdescURL,
                  found == 2 ? " (it reports itself not connected; asked all the same)" : "", igd_->lanAddress);
    return true;
  }
  reporter_.Log("UPnP: %s", found == 3 ? "the devices that answered are no Internet Gateway Device"
                                       : "no usable Internet Gateway Device among those that answered");
  // Dropping the half-filled gateway makes later calls to Forward, OpenPinhole, Renew and Delete
  // return at once.
  igd_.reset();
  return false;
}

// Asks for one external port. Needs igd_ with port and lease already written, which Forward does.
// Returns the library's result code, so that Forward can tell a conflict from other refusals; on
// success igd_->externalPort keeps the port.
int UpnpRouter::AddMapping(int externalPort) {
  std::snprintf(igd_->externalPort, sizeof igd_->externalPort, "%d", externalPort);
  reporter_.Begin(DialogueStep::UpnpRequest);
  int result = UPNP_AddPortMapping(igd_->urls.controlURL, igd_->data.first.servicetype, igd_->externalPort,
                                   igd_->port, igd_->lanAddress, "Tavolen", "TCP", nullptr, igd_->lease);
  if (result == kOnlyPermanentLeasesSupported) {
    // The lease is overwritten in place, so the tries at further ports and Renew also ask for a
    // permanent mapping instead of being refused with 725 again. If this second request meets a
    // conflict, that 718 is what the caller sees and the next port is tried.
    std::snprintf(igd_->lease, sizeof igd_->lease, "0");
    reporter_.Begin(DialogueStep::UpnpRequest);
    result = UPNP_AddPortMapping(igd_->urls.controlURL, igd_->data.first.servicetype, igd_->externalPort,
                                 igd_->port, igd_->lanAddress, "Tavolen", "TCP", nullptr, igd_->lease);
  }
  if (result == UPNPCOMMAND_SUCCESS) return result;
  // Cleared so that Renew and Delete leave alone a port this machine was not granted.
  igd_->externalPort[0] = '\0';
  reporter_.Log("UPnP: external port %d refused: %d %s", externalPort, result, ErrorText(result));
  return result;
}

// Only the external port moves on a conflict; the internal one stays as requested. With
// request.port 5000, a 718 for 5000 and success for 5001, made.externalPort becomes 5001 and
// traffic still arrives here on 5000. The caller must go by the return value, since
// made.externalPort is already set when the public address cannot be had.
bool UpnpRouter::Forward(const MappingRequest& request, Forwarding& made) {
  if (!igd_) return false;
  // Port and lease stay written even when the forwarding fails, so OpenPinhole can still use them
  // afterwards.
  std::snprintf(igd_->port, sizeof igd_->port, "%d", request.port);
  std::snprintf(igd_->lease, sizeof igd_->lease, "%d", kLeaseSeconds);
  bool mapped = false;
  for (int i = 0; i < kExternalPortTries; ++i) {
    const int result = AddMapping(request.port + i);
    mapped = result == UPNPCOMMAND_SUCCESS;
    if (result != kConflictInMappingEntry) break;  // made, or refused for a reason another port shares
  }
  if (!mapped) {
    reporter_.Log("UPnP: no forwarding: the gateway granted none of the external ports asked for (%d on)",
                  request.port);
    return false;
  }
  std::sscanf(igd_->externalPort, "%d", &made.externalPort);
  reporter_.Log("UPnP: TCP external port %s forwarded to %s:%s, lease %s s", igd_->externalPort,
                igd_->lanAddress, igd_->port, igd_->lease);
  char external[40] = {};
  reporter_.Begin(DialogueStep::UpnpRequest);
  const int result = UPNP_GetExternalIPAddress(igd_->urls.controlURL, igd_->data.first.servicetype, external);
  // The address is tested as well as the result, because a gateway without a connection may answer
  // successfully with an empty one.
  if (result != UPNPCOMMAND_SUCCESS || external[0] == '\0') {
    // A forwarding nobody can be told how to reach is of no use; NAT-PMP may do better.
    reporter_.Log("UPnP: the gateway gave no public address: %d %s", result, ErrorText(result));
    Delete();
    return false;
  }
  std::snprintf(made.publicAddress, sizeof made.publicAddress, "%s", external);
  return true;
}

// Repeats discovery with the library's IPv6 flag set and fills urls6 and data6, leaving the IPv4
// results in place for the port mapping. The local address found on the way is discarded, as
// OpenPinhole is given the one to open.
bool UpnpRouter::DiscoverOverIPv6() {
  int error = 0;
  reporter_.Begin(DialogueStep::UpnpDiscovery);
  UPNPDev* devices = upnpDiscoverDevices(kSearchedTypes, kDiscoveryMilliseconds, nullptr, nullptr,
                                         UPNP_LOCAL_PORT_ANY, 1, 2, &error, 1);
  if (devices == nullptr) {
    reporter_.Log("UPnP: no gateway answered discovery over IPv6 within %d ms: no IPv6 pinhole",
                  kDiscoveryMilliseconds);
    return false;
  }
  char lanAddress[64] = {};
  reporter_.Begin(DialogueStep::UpnpDevice);
  const int found = UPNP_GetValidIGD(devices, &igd_->urls6, &igd_->data6, lanAddress,
                                     static_cast<int>(sizeof lanAddress));
  freeUPNPDevlist(devices);
  if ((found == 1 || found == 2) && igd_->data6.IPv6FC.controlurl[0] != '\0') return true;
  reporter_.Log("UPnP: no gateway offering IPv6 pinholes answered over IPv6");
  return false;
}

// Forward must have run before, since the internal port and the lease are taken from what it
// wrote. A failure here leaves the IPv4 forwarding untouched.
void UpnpRouter::OpenPinhole(const char* lanIPv6) {
  if (!igd_ || lanIPv6[0] == '\0') return;
  // The description already read over IPv4 tells whether pinholes are offered at all, which spares
  // a gateway without them the second discovery and its wait of up to 2000 ms.
  if (igd_->data.IPv6FC.controlurl[0] == '\0') {
    reporter_.Log("UPnP: the gateway offers no IPv6 pinholes");
    return;
  }
  if (!DiscoverOverIPv6()) return;
  reporter_.Begin(DialogueStep::UpnpRequest);
  // "empty" and "0" stand for any remote host and any remote port; "6" is the IP protocol number
  // of TCP. The library writes the new pinhole's id into the last argument.
  const int result = UPNP_AddPinhole(igd_->urls6.controlURL_6FC, igd_->data6.IPv6FC.servicetype, "empty", "0",
                                     lanIPv6, igd_->port, "6", igd_->lease, igd_->pinhole);
  if (result != UPNPCOMMAND_SUCCESS) {
    igd_->pinhole[0] = '\0';
    reporter_.Log("UPnP: IPv6 pinhole for [%s]:%s refused: %d %s", lanIPv6, igd_->port, result,
                  ErrorText(result));
    return;
  }
  reporter_.Log("UPnP: IPv6 pinhole %s opened for [%s]:%s, lease %s s", igd_->pinhole, lanIPv6, igd_->port,
                igd_->lease);
}

// A port mapping is renewed by asking for the same one again, a pinhole by updating its id. A
// failure is only logged and the state kept, so the next call tries again.
void UpnpRouter::Renew() {
  if (!igd_) return;
  if (igd_->externalPort[0] != '\0') {
    reporter_.Begin(DialogueStep::UpnpRequest);
    const int result = UPNP_AddPortMapping(igd_->urls.controlURL, igd_->data.first.servicetype,
                                           igd_->externalPort, igd_->port, igd_->lanAddress, "Tavolen", "TCP",
                                           nullptr, igd_->lease);
    reporter_.Log("UPnP: lease of external port %s renewed: %s", igd_->externalPort,
                  result == UPNPCOMMAND_SUCCESS ? "yes" : ErrorText(result));
  }
  if (igd_->pinhole[0] != '\0') {
    reporter_.Begin(DialogueStep::UpnpRequest);
    const int result = UPNP_UpdatePinhole(igd_->urls6.controlURL_6FC, igd_->data6.IPv6FC.servicetype,
                                          igd_->pinhole, igd_->lease);
    reporter_.Log("UPnP: lease of IPv6 pinhole %s renewed: %s", igd_->pinhole,
                  result == UPNPCOMMAND_SUCCESS ? "yes" : ErrorText(result));
  }
}

void UpnpRouter::Delete() {
  if (!igd_) return;
  if (igd_->externalPort[0] != '\0') {
    reporter_.Begin(DialogueStep::UpnpRequest);
    const int result = UPNP_DeletePortMapping(igd_->urls.controlURL, igd_->data.first.servicetype,
                                              igd_->externalPort, "TCP", nullptr);
    reporter_.Log("UPnP: forwarding of external port %s deleted: %s", igd_->externalPort,
                  result == UPNPCOMMAND_SUCCESS ? "yes" : ErrorText(result));
    // Cleared whether or not the gateway agreed, so a second Delete sends no request for it and
    // Renew cannot bring the mapping back.
    igd_->externalPort[0] = '\0';
  }
  if (igd_->pinhole[0] != '\0') {
    reporter_.Begin(DialogueStep::UpnpRequest);
    const int result =
        UPNP_DeletePinhole(igd_->urls6.controlURL_6FC, igd_->data6.IPv6FC.servicetype, igd_->pinhole);
    reporter_.Log("UPnP: IPv6 pinhole %s deleted: %s", igd_->pinhole,
                  result == UPNPCOMMAND_SUCCESS ? "yes" : ErrorText(result));
    igd_->pinhole[0] = '\0';
  }
}

}  // namespace tavolen::platform
