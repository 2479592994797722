// The one reporting helper of the benchmark programs: a console reporter
// that keeps, per benchmark, the median over its repetitions of the time per
// iteration and of every counter, whether the repetitions themselves or only
// their aggregates are reported. The summaries a program prints after its
// runs read these medians, never a single repetition.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class BenchReport : public benchmark::ConsoleReporter
{
public:
    enum Goal { AtLeast, AtMost };

    // Initializes the library, runs the benchmarks the command line selects
    // with a BenchReport, then calls `summary` with it. Returns main's exit code.
    // `repetitions` (when above 0) is the program's default count, used unless
    // the command line gives --benchmark_repetitions: a count set on a
    // benchmark in code would silently override the command line's.
    static int
    run(int argc, char **argv, const std::function<void(const BenchReport &)> &summary = {}, int repetitions = 0);

    void ReportRuns(const std::vector<Run> &runs) override;

    // Benchmarks are named "function" or "function/args" (no min_time,
    // repeats or other suffix).
    bool has(const std::string &name) const;
    // Median real time of one iteration, in seconds; 0 when it did not run.
    double seconds(const std::string &name) const;
    // Median of a counter as the library reports it (rates already per second); 0 when absent.
    double counter(const std::string &name, const std::string &counter) const;
    // How many repetitions the medians of `name` come from.
    int repetitions(const std::string &name) const;

    // Summary lines: a heading, one figure, and a ratio against an anchor of
    // the same run with its goal checked. A ratio whose parts are missing is
    // said to be so rather than printed as zero.
    void heading(const std::string &title) const;
    void figure(const std::string &label, double value, const char *unit) const;
    void ratio(const std::string &label, double value, double anchor) const;
    void ratio(const std::string &label, double value, double anchor, Goal goal, double limit) const;

    // Median of a list of figures (0 for none): for figures a program gathers itself.
    static double median(std::vector<double> values);
    // VmRSS of a process (0: this one) in MB; 0 when it cannot be read.
    static double residentMegabytes(long pid = 0);

private:
    struct Figures {
        bool fromAggregate = false;
        int repetitions = 0;
        std::vector<double> seconds;
        std::map<std::string, std::vector<double>> counters;
    };

    static std::string keyOf(const Run &run);
    const Figures *find(const std::string &name) const;

    std::map<std::string, Figures> m_figures;
};
