// Figures that benchmarks record while they run, printed after the table as "RESULT <name> <value>".
#pragma once

#include <string>

namespace Bench {

/// Records (or overwrites) a figure.
void Record(const std::string& name, double value);
/// The figure recorded under the name, or a negative number when none was.
[[nodiscard]] double Get(const std::string& name);
void PrintResults();

}  // namespace Bench
