/*
 * Turns a host name into addresses on a detached thread and hands the outcome back through the
 * layer's io_context. StartResolving copies the host into a shared Resolution; the thread fills
 * found, then posts a handler that sets done. Found may be read only once done is true, which
 * needs that io_context to be run. resolverLock guards the installed resolver.
 */
#include "platform/tcp/resolver.h"

#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace tavolen::platform::tcp_detail {
namespace {

std::mutex resolverLock;
NetWorkResolver installedResolver;  // empty: the system's

// The system's resolver (getaddrinfo through Asio), both address families.
void ResolveWithTheSystem(const char* host, NetWorkResolution& found) {
  asio::io_context io;
  asio::ip::tcp::resolver resolver(io);
  asio::error_code error;
  const auto results = resolver.resolve(host, "", error);
  if (error) {
    std::snprintf(found.error, sizeof found.error, "%s", error.message().c_str());
    return;
  }
  for (const auto& entry : results) {
    if (found.count == NetWorkResolution::kMostAddresses) break;
    const std::string text = entry.endpoint().address().to_string();
    std::snprintf(found.addresses[found.count++], sizeof found.addresses[0], "%s", text.c_str());
  }
}

NetWorkResolver ResolverInPlace() {
  const std::lock_guard<std::mutex> hold(resolverLock);
  if (installedResolver) return installedResolver;
  return ResolveWithTheSystem;
}

}  // namespace

std::shared_ptr<Resolution> StartResolving(const char* host, const std::shared_ptr<ResolverLink>& link) {
  auto resolution = std::make_shared<Resolution>();
  std::snprintf(resolution->host.data(), resolution->host.size(), "%s", host);
  try {
    // ResolverInPlace runs on the calling thread, so a later UseResolver does not change this
    // resolution. The captured shared pointers keep both objects alive after the caller drops
    // them.
    std::thread([resolver = ResolverInPlace(), resolution, link] {
      resolver(resolution->host.data(), resolution->found);
      // Held through the post, so io cannot become null under this lock between the test and its
      // use.
      const std::lock_guard<std::mutex> hold(link->lock);
      if (link->io != nullptr) asio::post(*link->io, [resolution] { resolution->done = true; });
    }).detach();
  } catch (const std::system_error& error) {
    std::snprintf(resolution->found.error, sizeof resolution->found.error, "no thread to resolve it: %s",
                  error.what());
    resolution->done = true;
  }
  return resolution;
}

void UseResolver(NetWorkResolver resolver) {
  const std::lock_guard<std::mutex> hold(resolverLock);
  installedResolver = std::move(resolver);
}

}  // namespace tavolen::platform::tcp_detail
