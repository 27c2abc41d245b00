#include "platform/port_mapping/natpmp_reply.h"

namespace tavolen::platform {

namespace {
constexpr int kErrorReplySize = 8;  // version, opcode, result code, seconds since the epoch
}  // namespace

bool NatPmpReplyFits(const unsigned char* head, int size, int expectedSize) {
  if (size == expectedSize) return true;
  if (size < kErrorReplySize || size > expectedSize) return false;
  return head[2] != 0 || head[3] != 0;
}

}  // namespace tavolen::platform
