#include "engine/player.h"

namespace tavolen::engine {

struct Player::Tables {};

namespace {

constexpr const char* kLevelNames[] = {"easy", "medium", "hard", "expert"};

// Result: 1 when a disc of mover at (column, row) outflanks a line in direction (dc, dr), else 0.
int Outflanks(const Cells& cells, int mover, int column, int row, int dc, int dr) {
  int c = column + dc;
  int r = row + dr;
  int between = 0;
  while (c >= 0 && c < 8 && r >= 0 && r < 8) {
    const int cell = cells[static_cast<unsigned>(c * 8 + r)];
    if (cell == 0) return 0;
    if (cell == mover) return between > 0 ? 1 : 0;
    ++between;
    c += dc;
    r += dr;
  }
  return 0;
}

// Result: 1 when mover may place a disc at the empty cell (column, row), else 0.
int Legal(const Cells& cells, int mover, int column, int row) {
  for (int dr = -1; dr <= 1; ++dr) {
    for (int dc = -1; dc <= 1; ++dc) {
      if ((dc != 0 || dr != 0) && Outflanks(cells, mover, column, row, dc, dr) != 0) return 1;
    }
  }
  return 0;
}

}  // namespace

int LevelFromName(std::string_view name, Level* level) {
  for (int i = 0; i < 4; ++i) {
    if (name == kLevelNames[i]) {
      *level = static_cast<Level>(i);
      return 1;
    }
  }
  return 0;
}

const char* NameOfLevel(Level level) { return kLevelNames[static_cast<int>(level)]; }

Player::Player(Level level, std::uint64_t seed) : level_(level), seed_(seed), tables_(new Tables) {}

Player::~Player() = default;

// A placeholder until the search is in: the first legal move in the game's scan order.
Move Player::Choose(const Cells& cells, int mover, const std::atomic<bool>& /*stop*/) {
  for (int column = 0; column < 8; ++column) {
    for (int row = 0; row < 8; ++row) {
      if (cells[static_cast<unsigned>(column * 8 + row)] == 0 && Legal(cells, mover, column, row) != 0) {
        return Move{column, row};
      }
    }
  }
  return Move{};
}

}  // namespace tavolen::engine
