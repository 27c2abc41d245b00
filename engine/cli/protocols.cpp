#include "engine/cli/protocols.h"

#include <string>
#include <string_view>

#include "engine/cli/gtp.h"
#include "engine/cli/line_reader.h"
#include "engine/cli/nboard.h"

namespace tavolen::engine::cli {

int RunProtocols(std::istream& in, std::ostream& out, Level level, int threads) {
  std::string line;
  bool cut = false;
  if (!ReadLine(in, kNboardLineCap, &line, &cut)) return 0;
  if (OpensNboard(line)) return RunNboard(line, cut, in, out, threads);
  GtpSession session(level, 1, threads);
  // The first line was read with NBoard's longer cap; GTP refuses what is longer than its own.
  cut = cut || line.size() > kGtpLineCap;
  do {
    out << session.HandleLine(std::string_view(line).substr(0, kGtpLineCap), cut) << std::flush;
    if (session.Quitted()) break;
  } while (ReadLine(in, kGtpLineCap, &line, &cut));
  return 0;
}

}  // namespace tavolen::engine::cli
