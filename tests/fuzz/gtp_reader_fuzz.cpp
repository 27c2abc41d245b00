// Fuzzes tavolen-engine's Go Text Protocol reader: the input is the bytes a front end sends on standard
// input, read line by line by the session that answers them (the easy level, so that each genmove is
// quick). Every reply must be framed: "=" or "?", and ending in a blank line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/cli/gtp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  tavolen::engine::cli::RunGtp(in, out, tavolen::engine::Level::Easy);
  const std::string replies = out.str();
  if (!replies.empty() && (replies.size() < 3 || replies.compare(replies.size() - 2, 2, "\n\n") != 0))
    std::abort();
  if (!replies.empty() && replies[0] != '=' && replies[0] != '?') std::abort();
  return 0;
}
