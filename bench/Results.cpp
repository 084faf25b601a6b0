/*
 * Keeps the figures in one map shared by all callers and built on first use; being sorted, it
 * prints in name order, whatever order the benchmarks recorded in.
 */
#include "bench/Results.h"

#include <cstdio>
#include <map>

namespace Bench {
namespace {
std::map<std::string, double>& Figures() {
    static std::map<std::string, double> figures;
    return figures;
}
}  // namespace

void Record(const std::string& name, double value) {
    Figures()[name] = value;
}

double Get(const std::string& name) {
    auto it = Figures().find(name);
    return it == Figures().end() ? -1.0 : it->second;
}

void PrintResults() {
    for (const auto& [name, value] : Figures()) std::printf("RESULT %s %.4g\n", name.c_str(), value);
}

}  // namespace Bench
