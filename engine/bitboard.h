// Sets of cells as 64-bit words, and the rules of Reversi on them. Bit row * 8 + column stands for the cell
// in that column (0 = a, the left one) and row (0 = 1, the top one): a1 is bit 0, h1 bit 7, h8 bit 63.
#pragma once

#include <bit>
#include <cstdint>

namespace tavolen::engine {

using Bits = std::uint64_t;

inline constexpr Bits kColumnA = 0x0101010101010101ULL;
inline constexpr Bits kColumnH = 0x8080808080808080ULL;
inline constexpr Bits kRow1 = 0x00000000000000ffULL;
inline constexpr Bits kRow8 = 0xff00000000000000ULL;
inline constexpr Bits kNotColumnA = ~kColumnA;
inline constexpr Bits kNotColumnH = ~kColumnH;
inline constexpr Bits kCorners = 0x8100000000000081ULL;

// Result: the bit of the cell at (column, row).
constexpr Bits BitAt(int column, int row) {
  return Bits{1} << (row * 8 + column);
}

// Result: the number of cells in the set. Written out, so that a build for any x86-64 processor (which
// may lack the popcnt instruction) counts inline rather than through a library call.
constexpr int Count(Bits set) {
  set -= (set >> 1) & 0x5555555555555555ULL;
  set = (set & 0x3333333333333333ULL) + ((set >> 2) & 0x3333333333333333ULL);
  set = (set + (set >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
  return static_cast<int>((set * 0x0101010101010101ULL) >> 56);
}

// Result: the index of the lowest cell of a non-empty set.
constexpr int LowestCell(Bits set) {
  return std::countr_zero(set);
}

// Moves every cell of the set one step in a direction, dropping those that would leave the board. The
// steps: +1 right, -1 left, +8 down, -8 up, +9 down-right, -9 up-left, +7 down-left, -7 up-right.
template <int kStep>
constexpr Bits Shift(Bits set) {
  if constexpr (kStep == 1) return (set << 1) & kNotColumnA;
  if constexpr (kStep == -1) return (set >> 1) & kNotColumnH;
  if constexpr (kStep == 8) return set << 8;
  if constexpr (kStep == -8) return set >> 8;
  if constexpr (kStep == 9) return (set << 9) & kNotColumnA;
  if constexpr (kStep == -9) return (set >> 9) & kNotColumnH;
  if constexpr (kStep == 7) return (set << 7) & kNotColumnH;
  if constexpr (kStep == -7) return (set >> 7) & kNotColumnA;
  return 0;
}

// Result: the set moved kBits bit positions up (down when negative), nothing masked.
template <int kBits>
constexpr Bits RawShift(Bits set) {
  if constexpr (kBits > 0) {
    return set << kBits;
  } else {
    return set >> -kBits;
  }
}

// Result: the empty cells from which a disc of own would outflank a line of other's discs in one direction.
// The runs of other's discs next to own's grow in doubling steps of 1, 2 and 4 cells, enough for the six
// a line can hold; other's discs that a step onto would wrap around the board are left out beforehand.
template <int kStep>
constexpr Bits MovesInDirection(Bits own, Bits other, Bits empty) {
  Bits through = other & Shift<kStep>(~Bits{0});
  Bits reach = own | (through & RawShift<kStep>(own));
  through &= RawShift<kStep>(through);
  reach |= through & RawShift<2 * kStep>(reach);
  through &= RawShift<2 * kStep>(through);
  reach |= through & RawShift<4 * kStep>(reach);
  return Shift<kStep>(reach & other) & empty;
}

// Result: the cells where own may place a disc when other holds the opponent's discs.
constexpr Bits LegalMoves(Bits own, Bits other) {
  const Bits empty = ~(own | other);
  return MovesInDirection<1>(own, other, empty) | MovesInDirection<-1>(own, other, empty) |
         MovesInDirection<8>(own, other, empty) | MovesInDirection<-8>(own, other, empty) |
         MovesInDirection<9>(own, other, empty) | MovesInDirection<-9>(own, other, empty) |
         MovesInDirection<7>(own, other, empty) | MovesInDirection<-7>(own, other, empty);
}

// The cells from each cell to the board's edge in each of the eight directions, the cell itself left out:
// [cell][0..3] toward higher cell numbers (right, down-left, down, down-right), [cell][4..7] the opposite
// ways (left, up-right, up, up-left).
struct Rays {
  Bits ray[64][8];
};

constexpr Rays MakeRays() {
  Rays rays{};
  constexpr int kColumnStep[8] = {1, -1, 0, 1, -1, 1, 0, -1};
  constexpr int kRowStep[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  for (int cell = 0; cell < 64; ++cell) {
    for (int direction = 0; direction < 8; ++direction) {
      Bits ray = 0;
      int column = cell % 8 + kColumnStep[direction];
      int row = cell / 8 + kRowStep[direction];
      for (; column >= 0 && column < 8 && row >= 0 && row < 8;
           column += kColumnStep[direction], row += kRowStep[direction]) {
        ray |= BitAt(column, row);
      }
      rays.ray[cell][direction] = ray;
    }
  }
  return rays;
}

inline constexpr Rays kRays = MakeRays();

// Result: the discs of other turned over along a ray toward higher cell numbers: those before the first
// cell of the ray that is not other's, when that cell is own's.
constexpr Bits FlipsUp(Bits own, Bits other, Bits ray) {
  const Bits stops = ray & ~other;
  const Bits first = stops & (~stops + 1);
  return (first & own) ? ray & (first - 1) : 0;
}

// Result: the same along a ray toward lower cell numbers, whose first cell is its highest.
constexpr Bits FlipsDown(Bits own, Bits other, Bits ray) {
  const Bits stops = ray & ~other;
  if (stops == 0) return 0;
  const Bits first = Bits{1} << (63 - std::countl_zero(stops));
  return (first & own) ? ray & ~(first | (first - 1)) : 0;
}

// Result: the discs of other that a disc of own placed on the empty cell `cell` turns over (none when the
// placement is not legal).
constexpr Bits Flips(Bits own, Bits other, int cell) {
  const Bits* ray = kRays.ray[cell];
  return FlipsUp(own, other, ray[0]) | FlipsUp(own, other, ray[1]) | FlipsUp(own, other, ray[2]) |
         FlipsUp(own, other, ray[3]) | FlipsDown(own, other, ray[4]) | FlipsDown(own, other, ray[5]) |
         FlipsDown(own, other, ray[6]) | FlipsDown(own, other, ray[7]);
}

// Result: the empty cells next to at least one disc of the set (in any of the eight directions).
constexpr Bits Neighbours(Bits set, Bits empty) {
  const Bits around = Shift<1>(set) | Shift<-1>(set) | Shift<8>(set) | Shift<-8>(set) | Shift<9>(set) |
                      Shift<-9>(set) | Shift<7>(set) | Shift<-7>(set);
  return around & empty;
}

// The cells next to each cell, in any of the eight directions: a move there turns discs over only when
// one of them is the opponent's.
struct Adjacency {
  Bits around[64];
};

constexpr Adjacency MakeAdjacency() {
  Adjacency adjacency{};
  for (int cell = 0; cell < 64; ++cell) adjacency.around[cell] = Neighbours(Bits{1} << cell, ~Bits{0});
  return adjacency;
}

inline constexpr Adjacency kAdjacency = MakeAdjacency();

}  // namespace tavolen::engine
