// Start-up: the program's time from process start to its main window shown, divided by the same
// for a bare Qt program with one QPlainTextEdit. Both run offscreen, their runs interleaved, and
// both are ended by the same Qt plugin as soon as their window is shown. The program is the built
// program itself, started from its folder beside its help file, so its start-up shows no box.
#include "facts/BuildFacts.h"
#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

void startupProgram(benchmark::State& state)
{
    for (auto _ : state)
        bench::timeProcess({STARTUP_PROGRAM});
}

void startupBare(benchmark::State& state)
{
    for (auto _ : state)
        bench::timeProcess({STARTUP_BARE});
}

} // namespace

// Several starts per repetition, so that one slow start does not decide a repetition.
BENCHMARK(startupProgram)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(startupBare)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_PLUGIN_PATH", PLUGIN_FOLDER, 1);
    setenv("QT_QPA_GENERIC_PLUGINS", "exitwhenshown", 1);
    // Without its help file beside it the program would stop its start-up with a message box.
    const std::string helpFile =
        std::filesystem::path(STARTUP_PROGRAM).parent_path() / facts::HelpFile;
    if (!std::filesystem::exists(helpFile)) {
        std::cerr << "missing " << helpFile << '\n';
        return 1;
    }
    // One start of each before measuring, which brings both programs' libraries into the page
    // cache.
    bench::timeProcess({STARTUP_PROGRAM});
    bench::timeProcess({STARTUP_BARE});

    const auto medians = bench::runBenchmarks(argc, argv);
    std::cerr << "start-up ms: program " << medians.at("startupProgram") * 1e3 << ", bare Qt "
              << medians.at("startupBare") * 1e3 << '\n';
    bench::printFigure("startup_vs_bare_qt",
                       medians.at("startupProgram") / medians.at("startupBare"));
    return 0;
}
