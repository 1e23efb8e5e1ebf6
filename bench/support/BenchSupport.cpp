/*
 * Implements the shared benchmark helpers. runBenchmarksForAggregates puts fixed repetition,
 * interleaving and aggregates-only flags ahead of the caller's own, runs Google Benchmark, and
 * collects each aggregate row through a console reporter that still prints the usual table to
 * stderr; runBenchmarks keeps just each median. runProcess starts a program with posix_spawn,
 * optionally redirecting its standard input and output, and reaps it with wait4 while a watchdog
 * thread kills it after 60 seconds; timeProcess keeps only its wall time. The rest read this
 * process's own counters, take a median and print figures.
 */
#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

// Passed to posix_spawn, so the child gets this process's environment as it stands at spawn time,
// including variables set earlier with setenv.
extern char** environ;

namespace bench {
namespace {

// Google Benchmark's console table, on stderr, while the aggregates are collected for the figures.
class AggregateCollector : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate)
                continue;
            // Manual and real time are both in the real-time field; processor time in its own.
            const double time = run.run_name.time_type.empty() ? run.GetAdjustedCPUTime()
                                                               : run.GetAdjustedRealTime();
            // The adjusted time is in the benchmark's display unit, so dividing by the unit's
            // multiplier gives seconds: 12.5 reported in kMillisecond (multiplier 1000) is stored
            // as 0.0125.
            m_aggregates[run.run_name.function_name][run.aggregate_name] =
                time / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        // The base class still prints the rows, so the console table is unchanged.
        ConsoleReporter::ReportRuns(runs);
    }

    const Aggregates& aggregates() const { return m_aggregates; }

private:
    Aggregates m_aggregates;
};

} // namespace

std::map<std::string, double> runBenchmarks(int argc, char** argv)
{
    std::map<std::string, double> medians;
    // Throws std::out_of_range if a benchmark has no "median" aggregate.
    for (const auto& [name, aggregates] : runBenchmarksForAggregates(argc, argv, Repetitions))
        medians[name] = aggregates.at("median");
    return medians;
}

benchmark::internal::Benchmark* AddMinimum(benchmark::internal::Benchmark* benchmark)
{
    // The statistic runs over the per-repetition values, so with 9 repetitions it is the least of
    // 9.
    return benchmark->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

Aggregates runBenchmarksForAggregates(int argc, char** argv, int repetitions)
{
    std::vector<std::string> flags = {
        "--benchmark_repetitions=" + std::to_string(repetitions),
        "--benchmark_enable_random_interleaving=true",
        "--benchmark_report_aggregates_only=true",
    };
    // argv[0] goes first because Initialize takes the first argument as the program name.
    std::vector<char*> arguments{argv[0]};
    for (std::string& flag : flags)
        arguments.push_back(flag.data());
    // Flags given on the command line come later and win.
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i]);
    int count = static_cast<int>(arguments.size());
    // The null terminator follows argv convention and is not counted; the pointers into `flags`
    // stay valid because `flags` outlives Initialize.
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());

    AggregateCollector collector;
    collector.SetOutputStream(&std::cerr);
    collector.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    return collector.aggregates();
}

double timeProcess(const std::vector<std::string>& arguments, const std::string& input,
                   const std::string& output)
{
    return runProcess(arguments, input, output).seconds;
}

ProcessRun runProcess(const std::vector<std::string>& arguments, const std::string& input,
                      const std::string& output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // An empty path leaves that descriptor inherited from this process.
    if (!input.empty())
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    if (!output.empty())
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The clock starts before the spawn, so process creation is part of the measured time.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // Destroyed before the error check, so the actions are not leaked when the spawn fails and
    // throws.
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error(arguments[0] + ": " + std::strerror(error));
    // A program that hangs (a message box nobody answers, say) is killed rather than waited for.
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // With the predicate, wait_for returns false only on timeout while done is still false;
        // the kill then makes wait4 return and the exit check below throw.
        if (!ended.wait_for(lock, std::chrono::seconds(60), [&] { return done; }))
            kill(pid, SIGKILL);
    });
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // Taken right after reaping, so stopping the watchdog is not counted.
    const auto end = std::chrono::steady_clock::now();
    {
        // done is set under the mutex so the watchdog cannot check it and start waiting between
        // the store and the notify.
        const std::lock_guard lock(mutex);
        done = true;
    }
    ended.notify_one();
    watchdog.join();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " did not exit with 0");
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) * 1e-6;
    };
    // ru_maxrss is in kilobytes on Linux, hence the factor 1024.
    return {std::chrono::duration<double>(end - start).count(),
            seconds(usage.ru_utime) + seconds(usage.ru_stime),
            static_cast<double>(usage.ru_maxrss) * 1024.0};
}

double peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

void printFigure(const std::string& name, double value, const std::string& note)
{
    if (note.empty())
        std::printf("%s: %.2f\n", name.c_str(), value);
    else
        std::printf("%s: %.2f  (%s)\n", name.c_str(), value, note.c_str());
    // Flushed so each figure appears at once even when stdout is a pipe.
    std::fflush(stdout);
}

double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double median(std::vector<double> values)
{
    // values is taken by copy, so sorting leaves the caller's list as it was; {3,1,2} gives 2 and
    // {4,1,3,2} gives (2+3)/2 = 2.5.
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace bench
