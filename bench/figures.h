// Printing the benchmarks' figures: a readable line, plus one tab-separated FIGURE line per figure for
// the summary table of scripts/bench.
#pragma once

#include <vector>

namespace tavolen::bench {

enum class Met { Yes, No, NotApplicable };

// Result: Met::Yes when the budget holds, else Met::No.
inline Met MetIf(bool holds) {
  return holds ? Met::Yes : Met::No;
}

// Prints "FIGURE<TAB>name<TAB>measured<TAB>budget<TAB>yes|NO|-" with measured formatted printf-style.
void PrintFigure(const char* name, const char* budget, Met met, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Result: the mean of the values (0 for none).
double Mean(const std::vector<double>& values);

// Result: the median of the values (the mean of the middle two for an even count; 0 for none).
double Median(std::vector<double> values);

// Result: the value below which the given fraction (0 to 1) of the values lie, nearest rank; 0 for none.
double Quantile(std::vector<double> values, double fraction);

// Result: the largest value, 0 for none.
double Largest(const std::vector<double>& values);

}  // namespace tavolen::bench
