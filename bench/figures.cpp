/*
 * Reduces benchmark samples to single numbers and prints them as lines a script can parse. The
 * order statistics take their vector by value and sort that copy, so a caller can pass the same
 * samples to several of them in turn. With no samples each statistic gives 0, which avoids a
 * division by zero or a read outside the vector.
 */
#include "bench/figures.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace tavolen::bench {

void PrintFigure(const char* name, const char* budget, Met met, const char* format, ...) {
  char measured[128];
  va_list arguments;
  va_start(arguments, format);
  // Text longer than 127 characters is cut, not written past the buffer.
  std::vsnprintf(measured, sizeof measured, format, arguments);
  va_end(arguments);
  const char* verdict = met == Met::Yes ? "yes" : met == Met::No ? "NO" : "-";
  std::printf("FIGURE\t%s\t%s\t%s\t%s\n", name, measured, budget, verdict);
  std::fflush(stdout);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Quantile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Nearest rank counts from 1: 0.99 of 250 values gives 247.5, rounded up to 248, hence index
  // 247. The clamp keeps fraction 0 at the smallest value.
  const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double Mean(const std::vector<double>& values) {
  double total = 0;
  for (const double value : values) total += value;
  return values.empty() ? 0 : total / static_cast<double>(values.size());
}

double Largest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

}  // namespace tavolen::bench
