#include "engine/move_values.h"

#include "engine/move_list.h"

namespace tavolen::engine {

// The tables the searches keep between calls.
struct MoveValuer::Tables {};

MoveValuer::MoveValuer(int threads) : threads_(threads), tables_(std::make_unique<Tables>()) {}

MoveValuer::~MoveValuer() = default;

MoveValues MoveValuer::Value(const Position& position, const std::atomic<bool>& /*stop*/,
                             Clock::time_point /*deadline*/, const ValuesReport& report) {
  MoveValues values;
  for (Bits moves = LegalMoves(position.mover, position.opponent); moves != 0; moves &= moves - 1) {
    values.move[values.count++].cell = LowestCell(moves);
  }
  if (report) report(values);
  return values;
}

}  // namespace tavolen::engine
