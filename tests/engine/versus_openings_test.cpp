// The openings of the match benchmark: the checked-in balanced openings read as six legal moves each,
// each the random opening of the seed it names and no two the same position or mirror images; a file
// with a line that is not six legal moves is refused.
#include "bench/versus_openings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "engine/symmetry.h"

namespace tavolen::bench {
namespace {

const std::string kBalanced = TAVOLEN_BENCH_DATA_DIR "/balanced-openings.txt";

TEST(VersusOpeningsTest, TheBalancedOpeningsAreTheRandomOpeningsOfTheirSeedsAndAllDiffer) {
  std::vector<Opening> openings;
  ASSERT_TRUE(ReadOpenings(kBalanced, &openings));
  ASSERT_EQ(openings.size(), 50u);
  std::ifstream file(kBalanced);
  std::set<std::pair<engine::Bits, engine::Bits>> positions;
  std::size_t index = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '%') continue;
    std::istringstream words(line);
    std::string move;
    double value = 0;
    std::uint64_t seed = 0;
    for (int i = 0; i < kOpeningMoves; ++i) words >> move;
    ASSERT_TRUE(words >> value >> seed) << line;
    EXPECT_LE(value < 0 ? -value : value, 3.0) << line;
    EXPECT_EQ(RandomOpening(seed), openings[index]) << line;
    const engine::Position canonical = engine::CanonicalPosition(PositionAfter(openings[index]));
    EXPECT_TRUE(positions.insert({canonical.mover, canonical.opponent}).second) << line;
    ++index;
  }
}

TEST(VersusOpeningsTest, AFileWithALineOfOtherThanSixLegalMovesIsRefused) {
  const char* const badLines[] = {
      "f5 d6 c3 d3 c4",     // five moves
      "f5 d6 c3 d3 c4 a1",  // a1 is no legal move there
      "f5 d6 c3 d3 c4 zz",  // no cell
      "f5 f5 c3 d3 c4 f4",  // f5 twice
  };
  const std::string path = ::testing::TempDir() + "versus_openings_test.txt";
  for (const char* bad : badLines) {
    std::ofstream(path) << "% a comment\nf5 d6 c3 d3 c4 f4  +0.5  7\n" << bad << "\n";
    std::vector<Opening> openings;
    EXPECT_FALSE(ReadOpenings(path, &openings)) << bad;
  }
  std::ofstream(path) << "% a comment\n\nf5 d6 c3 d3 c4 f4  +0.5  7\n";
  std::vector<Opening> openings;
  EXPECT_TRUE(ReadOpenings(path, &openings));
  EXPECT_EQ(openings.size(), 1u);
  EXPECT_EQ(OpeningText(openings[0]), "f5 d6 c3 d3 c4 f4");
  std::remove(path.c_str());
  EXPECT_FALSE(ReadOpenings(path, &openings));
}

}  // namespace
}  // namespace tavolen::bench
