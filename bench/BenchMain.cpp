// The benchmark binary. It also serves as the fresh process of the cold
// start-up benchmarks: started with the child flag it boots the game once,
// reports to its parent through a pipe and exits without tearing down.
#include "ColdStart.h"
#include "platform/HeapPolicy.h"

#include <benchmark/benchmark.h>

#include <string_view>

int main(int argc, char** argv) {
    // As the game's own process does (app/main.cpp).
    eng::HeapPolicy::Configure();
    if (argc > 1 && std::string_view(argv[1]) == ColdStart::kChildFlag) return ColdStart::RunChild(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
