/*
 * Runs the registered benchmarks with a reporter that prints the usual console table and also
 * collects the figures by benchmark name. run() drives it all: the library calls ReportRuns() as
 * results arrive, and only after the last one does the summary callback read them through
 * seconds(), counter() and repetitions(). Those look entries up with find() and reduce them with
 * median(), and 0 stands for a missing figure throughout, which the printing methods turn into
 * "not run".
 */
#include "BenchReport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

int BenchReport::run(int argc, char **argv, const std::function<void(const BenchReport &)> &summary, int repetitions)
{
    static const char flag[] = "--benchmark_repetitions";
    std::vector<char *> args(argv, argv + argc);
    // The argument list keeps a pointer into this string, so it must live until Initialize() has
    // parsed the arguments.
    std::string defaultCount = std::string(flag) + '=' + std::to_string(repetitions);
    // Compares only the flag's own length, leaving out the terminating zero, so
    // "--benchmark_repetitions=5" matches whatever its value.
    const bool given = std::any_of(args.begin(), args.end(), [](const char *arg) {
        return std::strncmp(arg, flag, sizeof flag - 1) == 0;
    });
    // Goes in right after the program name, which must stay first; with an empty argument list it
    // goes to the front.
    if (repetitions > 0 && !given)
        args.insert(args.begin() + std::min<std::ptrdiff_t>(1, argc), defaultCount.data());
    int count = int(args.size());
    // Added after the count is taken, because argv ends in a null pointer that argc does not
    // include.
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    // Initialize() removes the flags it knows, so whatever is left is a mistake and nothing is
    // run.
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    BenchReport report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    if (summary)
        summary(report);
    std::fflush(stdout);
    return 0;
}

// Joins just the function and its arguments, so a summary can look up "BM_X/20" whatever suffixes
// the library prints after it.
std::string BenchReport::keyOf(const Run &run)
{
    const std::string &function = run.run_name.function_name;
    return run.run_name.args.empty() ? function : function + '/' + run.run_name.args;
}

void BenchReport::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        // Skipped before the map is touched, so a failed run creates no entry and counts as not
        // run.
        if (run.error_occurred)
            continue;
        Figures &f = m_figures[keyOf(run)];
        // The adjusted time is per iteration in the run's own unit, and the multiplier is units
        // per second: 250 us / 1e6 = 0.00025 s.
        const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (run.run_type == Run::RT_Aggregate) {
            // The library's own median over the repetitions replaces what was
            // gathered from the repetitions one by one.
            if (run.aggregate_name != "median")
                continue;
            f.fromAggregate = true;
            f.repetitions = int(run.repetitions);
            // A list of one value, so median() returns it unchanged.
            f.seconds = {seconds};
            f.counters.clear();
            for (const auto &c : run.counters)
                f.counters[c.first] = {c.second.value};
            continue;
        }
        // Once the library's median is stored, single repetitions must not be mixed into it.
        if (f.fromAggregate)
            continue;
        ++f.repetitions;
        f.seconds.push_back(seconds);
        for (const auto &c : run.counters)
            f.counters[c.first].push_back(c.second.value);
    }
}

// Takes a copy because it sorts. An even count averages the middle two: {3, 1, 10, 2} gives (2 +
// 3) / 2 = 2.5.
double BenchReport::median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// An entry without times counts as absent: ReportRuns() creates one even for an aggregate it then
// ignores, such as the mean.
const BenchReport::Figures *BenchReport::find(const std::string &name) const
{
    const auto it = m_figures.find(name);
    return it == m_figures.end() || it->second.seconds.empty() ? nullptr : &it->second;
}

bool BenchReport::has(const std::string &name) const
{
    return find(name) != nullptr;
}

double BenchReport::seconds(const std::string &name) const
{
    const Figures *f = find(name);
    return f ? median(f->seconds) : 0;
}

double BenchReport::counter(const std::string &name, const std::string &counter) const
{
    const Figures *f = find(name);
    if (!f)
        return 0;
    const auto it = f->counters.find(counter);
    return it == f->counters.end() ? 0 : median(it->second);
}

int BenchReport::repetitions(const std::string &name) const
{
    const Figures *f = find(name);
    return f ? f->repetitions : 0;
}

void BenchReport::heading(const std::string &title) const
{
    std::printf("\n%s\n", title.c_str());
}

void BenchReport::figure(const std::string &label, double value, const char *unit) const
{
    if (value > 0)
        std::printf("  %-44s %12.3f %s\n", label.c_str(), value, unit);
    else
        std::printf("  %-44s %12s\n", label.c_str(), "not run");
}

void BenchReport::ratio(const std::string &label, double value, double anchor) const
{
    if (value > 0 && anchor > 0)
        std::printf("  %-44s %12.3f\n", label.c_str(), value / anchor);
    else
        std::printf("  %-44s %12s\n", label.c_str(), "not run");
}

// The limit itself meets the goal in both directions: 2 against an anchor of 4 is 0.5, which
// passes AtMost 0.5.
void BenchReport::ratio(const std::string &label, double value, double anchor, Goal goal, double limit) const
{
    if (!(value > 0 && anchor > 0)) {
        std::printf("  %-44s %12s\n", label.c_str(), "not run");
        return;
    }
    const double r = value / anchor;
    const bool met = goal == AtLeast ? r >= limit : r <= limit;
    std::printf("  %-44s %12.3f   (goal %s %.2f: %s)\n",
                label.c_str(),
                r,
                goal == AtLeast ? ">=" : "<=",
                limit,
                met ? "met" : "NOT met");
}

// The kernel gives this line in kB. strtod skips the blanks after the 6-character label and stops
// at the unit, so "VmRSS:  2048 kB" gives 2. An unreadable file ends the loop at once and returns
// 0.
double BenchReport::residentMegabytes(long pid)
{
    std::ifstream status(pid > 0 ? "/proc/" + std::to_string(pid) + "/status" : std::string("/proc/self/status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024;
    }
    return 0;
}
