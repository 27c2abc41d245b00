// tavolen-engine: the game's engine on the command line. With no file it speaks the Go Text Protocol on
// standard input and output; with --solve FILE it solves the endgame positions of a file exactly.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "engine/cli/gtp.h"
#include "engine/cli/solve_file.h"
#include "engine/player.h"
#include "engine/solver_team.h"

#ifndef TAVOLEN_VERSION
#define TAVOLEN_VERSION "0"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: tavolen-engine [--level LEVEL] [--threads N]\n"
    "       tavolen-engine --solve FILE [--threads N]\n"
    "Plays Reversi through the Go Text Protocol on standard input and output, at LEVEL easy, medium,\n"
    "hard or expert (the default). With --solve, prints for each position of FILE (64 cells a1..h8 of X,\n"
    "O or -, a space, the side to move X or O) its line number, best move, exact final disc difference\n"
    "for the side to move, nodes searched and seconds taken.\n"
    "  --threads N  search on N threads (1 to 64; default: the machine's cores) at expert and with --solve\n"
    "  --help     show this help\n"
    "  --version  show the version\n";

// The options as read from the command line.
struct Options {
  tavolen::engine::Level level = tavolen::engine::Level::Expert;
  std::string solveFile;
  bool solve = false;
  int threads = tavolen::engine::HardwareThreads();
};

constexpr int kMostThreads = 64;

// Result: 1 and *threads set when text is a whole number from 1 to kMostThreads, else 0.
int ThreadsFromText(std::string_view text, int* threads) {
  if (text.empty() || text.size() > 2) return 0;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kMostThreads) return 0;
  *threads = value;
  return 1;
}

// Result: 0 and *options filled, or the exit status to end with (0 after --help or --version).
int ReadOptions(int argc, char** argv, Options* options, bool* done) {
  *done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help" || option == "--version") {
      std::cout << (option == "--help" ? kUsage : "tavolen-engine " TAVOLEN_VERSION "\n");
      *done = true;
      return 0;
    }
    if ((option == "--level" || option == "--solve" || option == "--threads") && i + 1 >= argc) {
      std::cerr << "tavolen-engine: " << option << " needs a value\n" << kUsage;
      return 2;
    }
    if (option == "--level") {
      if (!tavolen::engine::LevelFromName(argv[++i], &options->level)) {
        std::cerr << "tavolen-engine: unknown level " << argv[i] << " (easy, medium, hard, expert)\n";
        return 2;
      }
    } else if (option == "--threads") {
      if (!ThreadsFromText(argv[++i], &options->threads)) {
        std::cerr << "tavolen-engine: --threads takes a number from 1 to " << kMostThreads << ", not "
                  << argv[i] << "\n";
        return 2;
      }
    } else if (option == "--solve") {
      options->solve = true;
      options->solveFile = argv[++i];
    } else {
      std::cerr << "tavolen-engine: unknown option " << option << "\n" << kUsage;
      return 2;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool done = false;
  const int status = ReadOptions(argc, argv, &options, &done);
  if (status != 0 || done) return status;
#ifdef _WIN32
  // The protocol's lines end in a bare newline on Windows too, and a 0x1A byte is not the end of input.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  if (!options.solve)
    return tavolen::engine::cli::RunGtp(std::cin, std::cout, options.level, options.threads);
  std::ifstream file(options.solveFile, std::ios::binary);
  if (!file) {
    std::cerr << "tavolen-engine: cannot read " << options.solveFile << "\n";
    return 1;
  }
  return tavolen::engine::cli::SolveStream(file, std::cout, std::cerr, options.threads);
}
