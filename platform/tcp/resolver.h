// Resolving host names for the TCP layer. Each resolution runs on a thread of its own, so the game's
// thread waits only as long as the connect's deadline allows; a resolver that never answers holds
// nothing but its own thread. Only the files of platform/tcp/ include this.
#pragma once

#include <array>
#include <asio/io_context.hpp>
#include <memory>
#include <mutex>

#include "platform/tcp.h"

namespace tavolen::platform::tcp_detail {

// One resolution, shared by the layer and the thread that resolves.
struct Resolution {
  std::array<char, 256> host{};
  NetWorkResolution found;  // written by the resolving thread before done is set
  bool done = false;        // set on the layer's thread, by a handler the resolving thread posts
};

// The layer's io_context as the resolving threads see it: null once the layer is gone, so a thread
// that finishes late posts nothing.
struct ResolverLink {
  std::mutex lock;
  asio::io_context* io = nullptr;
};

// Starts resolving host (at most 255 bytes) on a thread of its own with the resolver in place; when it
// is done, a handler posted through link sets done. Result: the resolution.
std::shared_ptr<Resolution> StartResolving(const char* host, const std::shared_ptr<ResolverLink>& link);

// Puts resolver in place of the system's; an empty one puts the system's back.
void UseResolver(NetWorkResolver resolver);

}  // namespace tavolen::platform::tcp_detail
