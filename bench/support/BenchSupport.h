#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// What every benchmark program shares: running the registered benchmarks with their repetitions
// interleaved, taking each one's median, timing a separate program, printing a figure.
namespace bench {

// The number of repetitions of each benchmark; each figure is a ratio of medians over these.
inline constexpr int Repetitions = 9;

// Runs the registered benchmarks, Repetitions times each, the repetitions of all benchmarks in a
// random interleaved order so that a slow moment of the machine does not fall on one side only.
// Google Benchmark's own table goes to stderr. Returns each benchmark's median time per iteration
// in seconds, by the benchmark's name.
std::map<std::string, double> runBenchmarks(int argc, char** argv);

// The same, `repetitions` times each, with every aggregate of each benchmark: "median", and those
// it adds itself (AddMinimum), by the benchmark's name and then the aggregate's. A benchmark
// that sets its own time (UseManualTime) is given in that time, every other one in the process's
// processor time.
using Aggregates = std::map<std::string, std::map<std::string, double>>;
Aggregates runBenchmarksForAggregates(int argc, char** argv, int repetitions);

// Adds the minimum over the repetitions as the aggregate "min": on a shared machine other work
// only ever adds to a time, so the least of many is the steadiest figure.
benchmark::internal::Benchmark* AddMinimum(benchmark::internal::Benchmark* benchmark);

// Runs a program to its end and returns its wall-clock time in seconds, from before the process is
// created to after it has been reaped. Standard input and output are redirected to the given files
// when not empty. Throws std::runtime_error when the program cannot start or does not exit with 0;
// a program still running after a minute is killed.
double timeProcess(const std::vector<std::string>& arguments, const std::string& input = {},
                   const std::string& output = {});

// The same, with the processor time the program used (user and system) and its peak resident
// memory as the system counted them.
struct ProcessRun
{
    double seconds = 0;
    double processorSeconds = 0;
    double peakResidentBytes = 0;
};
ProcessRun runProcess(const std::vector<std::string>& arguments, const std::string& input = {},
                      const std::string& output = {});

// The process's peak resident memory so far, in bytes.
double peakResidentBytes();

// One line of the output: "name: value", or "name: value  (note)".
void printFigure(const std::string& name, double value, const std::string& note = {});

// This process's processor time so far, in seconds.
double processorSeconds();

// The median of a non-empty list.
double median(std::vector<double> values);

} // namespace bench
