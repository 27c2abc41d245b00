// The one message of a network match: the column and the row of a move as two ASCII digits.
#pragma once

#include <array>
#include <cstdint>

namespace tavolen {

inline constexpr int kMoveMessageSize = 17;

// Result: '0' + column, '0' + row, then fifteen zero bytes.
std::array<std::uint8_t, kMoveMessageSize> EncodeMoveMessage(int column, int row);

// Result: 0 to 8 for the bytes '0' to '8'; 0 for any other byte.
int DecodeMoveDigit(unsigned char byte);

}  // namespace tavolen
