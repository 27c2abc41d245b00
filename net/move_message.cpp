/*
 * Packs a move into a fixed-size frame and turns single received bytes back into numbers.
 */
#include "net/move_message.h"

namespace tavolen {

std::array<std::uint8_t, kMoveMessageSize> EncodeMoveMessage(int column, int row) {
  std::array<std::uint8_t, kMoveMessageSize> message{};
  message[0] = static_cast<std::uint8_t>('0' + column);
  message[1] = static_cast<std::uint8_t>('0' + row);
  return message;
}

int DecodeMoveDigit(unsigned char byte) {
  // Both '0' and '9' give 0, so the result alone cannot reveal a bad byte.
  return byte >= '0' && byte <= '8' ? byte - '0' : 0;
}

}  // namespace tavolen
