// tavolen-engine: the game's engine on the command line. With no file it speaks the NBoard protocol or
// the Go Text Protocol on standard input and output (NBoard when the first line is "nboard N"); with
// --solve FILE it solves the endgame positions of a file exactly; with --analyse FILE it values every
// move of a game's record.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "engine/cli/analyse_game.h"
#include "engine/cli/protocols.h"
#include "engine/cli/solve_file.h"
#include "engine/cpu_paths.h"
#include "engine/player.h"
#include "engine/solver_team.h"

#ifndef TAVOLEN_VERSION
#define TAVOLEN_VERSION "0"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: tavolen-engine [--level LEVEL] [--threads N]\n"
    "       tavolen-engine --solve FILE [--time SECONDS] [--threads N]\n"
    "       tavolen-engine --analyse FILE [--time SECONDS] [--threads N]\n"
    "Plays Reversi through the Go Text Protocol on standard input and output, at LEVEL easy, medium,\n"
    "hard or expert (the default). With --solve, prints for each position of FILE (64 cells a1..h8 of X,\n"
    "O or -, a space, the side to move X or O) its line number, best move, exact final disc difference\n"
    "for the side to move, nodes searched and seconds taken. Any position may be given, up to the\n"
    "start position; with --time a solve stops after SECONDS and its line gives what it proved of the\n"
    "score (a bound, win, loss or unknown) and ends in \"stopped\". With --analyse, prints for each move\n"
    "of the game record FILE (# comment lines, one line of moves such as f5d6c3d3c4 from the start,\n"
    "passes left out) the move's value, the best move and its value and what the move lost, then the\n"
    "moves that lost the most.\n"
    "  --time SECONDS  with --solve, the most a position may take (default: no limit); with --analyse,\n"
    "                  the time for each move (default 2): exact values where the solve fits, else\n"
    "                  expert's midgame search\n"
    "  --threads N  search on N threads (1 to 64; default: the machine's cores) at expert, with --solve\n"
    "               and with --analyse\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "A first line \"nboard 2\" starts the NBoard protocol in place of GTP (at the depth the GUI sets).\n";

// The options as read from the command line.
struct Options {
  tavolen::engine::Level level = tavolen::engine::Level::Expert;
  std::string solveFile;
  bool solve = false;
  std::string analyseFile;
  bool analyse = false;
  int threads = tavolen::engine::HardwareThreads();
  double seconds = 0;  // --time; 0 when not given
};

// The time for each move of --analyse when --time is not given.
constexpr double kAnalyseSeconds = 2;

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

// Result: 1 and *seconds set when text is a decimal number of seconds from 0.01 to a year, else 0.
int SecondsFromText(std::string_view text, double* seconds) {
  if (text.empty() || text.size() > 16) return 0;
  double value = 0;
  double scale = 0;  // 0 before the decimal point, then the place of the next digit
  for (const char c : text) {
    if (c == '.' && scale == 0) {
      scale = 0.1;
    } else if (c >= '0' && c <= '9') {
      value = scale == 0 ? value * 10 + (c - '0') : value + scale * (c - '0');
      if (scale != 0) scale /= 10;
    } else {
      return 0;
    }
  }
  if (value < 0.01 || value > 366.0 * 24 * 3600) return 0;
  *seconds = value;
  return 1;
}

// Result: 0 and *options filled, or the exit status to end with (0 after --help or --version).
int ReadOptions(int argc, char** argv, Options* options, bool* done) {
  *done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help" || option == "--version") {
      if (option == "--help") {
        std::cout << kUsage;
      } else {
        std::cout << "tavolen-engine " TAVOLEN_VERSION "\nsolver built for "
                  << tavolen::engine::SolverPathName() << "\n";
      }
      *done = true;
      return 0;
    }
    if ((option == "--level" || option == "--solve" || option == "--threads" || option == "--analyse" ||
         option == "--time") &&
        i + 1 >= argc) {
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
    } else if (option == "--time") {
      if (!SecondsFromText(argv[++i], &options->seconds)) {
        std::cerr << "tavolen-engine: --time takes seconds from 0.01 to a year, not " << argv[i] << "\n";
        return 2;
      }
    } else if (option == "--solve") {
      options->solve = true;
      options->solveFile = argv[++i];
    } else if (option == "--analyse") {
      options->analyse = true;
      options->analyseFile = argv[++i];
    } else {
      std::cerr << "tavolen-engine: unknown option " << option << "\n" << kUsage;
      return 2;
    }
  }
  return 0;
}

// Result: the exit status of --analyse.
int Analyse(const Options& options) {
  std::ifstream file(options.analyseFile, std::ios::binary);
  if (!file) {
    std::cerr << "tavolen-engine: cannot read " << options.analyseFile << "\n";
    return 1;
  }
  const double seconds = options.seconds > 0 ? options.seconds : kAnalyseSeconds;
  const auto perMove = std::chrono::duration_cast<tavolen::engine::Clock::duration>(
      std::chrono::duration<double>(seconds));
  return tavolen::engine::cli::AnalyseGame(file, std::cout, std::cerr, perMove, options.threads);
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
  if (options.analyse) return Analyse(options);
  if (!options.solve)
    return tavolen::engine::cli::RunProtocols(std::cin, std::cout, options.level, options.threads);
  std::ifstream file(options.solveFile, std::ios::binary);
  if (!file) {
    std::cerr << "tavolen-engine: cannot read " << options.solveFile << "\n";
    return 1;
  }
  return tavolen::engine::cli::SolveStream(file, std::cout, std::cerr, options.threads, options.seconds);
}
