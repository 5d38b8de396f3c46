// The main of the benchmarks that need no application (BenchCheck.h).
#include "BenchCheck.h"

int main(int argc, char** argv) { return vemo::RunBenchmarks(argc, argv); }
