// The benchmark executable's entry: runs the benchmark table, then the side-by-side comparisons,
// each of which prints "RESULT <name> <value>" lines for scripts.
#include "bench/Results.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Bench::PrintResults();
    return 0;
}
