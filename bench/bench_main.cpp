// Runs the benchmarks as benchmark's own main does; in the console, the run ends with the busy shop's
// goals, each figure beside its plain-SQLite or earlier-query counterpart from the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include <unistd.h>

namespace {
struct Figure {
    double realMs = 0;
    double cpuMs = 0;
    benchmark::UserCounters counters;
};

enum class Measure { RealMs, CpuRatio, RealRatio, RealShare, PeakMb };

struct Goal {
    const char* what;
    const char* program;
    // The benchmark measured beside it; for PeakMb, none (its resident figure is shown instead).
    const char* counterpart;
    Measure measure;
    // The figure must stay under it, or for RealShare reach it.
    double limit;
    const char* goal;
};

const Goal kGoals[] = {
    {"GSTR-1, full financial year", "BM_Gstr1FullYear", "BM_Gstr1FullYearToday", Measure::RealMs, 400,
     "< 400 ms"},
    {"GSTR-3B, full financial year", "BM_Gstr3bFullYear", "BM_Gstr3bFullYearToday", Measure::RealMs, 300,
     "< 300 ms"},
    {"full copy, 100 pages of 500 rows", "BM_SyncMergeFullCopy100Pages", "BM_RawSqliteInsertFullCopy100Pages",
     Measure::RealShare, 40, ">= 40 % of raw"},
    {"one page into 40,000 movements", "BM_SyncMergePageInto40kMovements",
     "BM_RawSqliteInsertPageInto40kMovements", Measure::RealRatio, 3, "<= 3x raw"},
    {"10-line checkout, CPU", "BM_PosSubmitSale10Lines", "BM_RawSqliteSameRows10Lines", Measure::CpuRatio,
     1.6, "<= 1.6x raw"},
    {"memory, 50,000 products, 5 reloads", "BM_CatalogueMemoryInItsOwnProcess", nullptr, Measure::PeakMb, 200,
     "< 200 MB peak"},
};

class GoalReporter : public benchmark::ConsoleReporter {
public:
    // Coloured on a terminal only, as benchmark's own console output is by default.
    GoalReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            _figures[run.run_name.function_name] = {run.GetAdjustedRealTime() * toMs,
                                                    run.GetAdjustedCPUTime() * toMs, run.counters};
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        bool header = false;
        for (const Goal& goal : kGoals) {
            const auto program = _figures.find(goal.program);
            if (program == _figures.end())
                continue;
            const Figure* counterpart = nullptr;
            if (goal.counterpart) {
                const auto found = _figures.find(goal.counterpart);
                if (found == _figures.end())
                    continue;
                counterpart = &found->second;
            }
            if (!header) {
                std::printf("\n%-36s %14s %14s %12s %16s  %s\n", "goal", "program", "counterpart", "figure",
                            "goal", "met");
                header = true;
            }
            print(goal, program->second, counterpart);
        }
    }

private:
    static void print(const Goal& goal, const Figure& program, const Figure* counterpart) {
        double figure = 0;
        char mine[32];
        char theirs[32];
        char shown[32];
        switch (goal.measure) {
        case Measure::RealMs:
            figure = program.realMs;
            std::snprintf(mine, sizeof mine, "%.1f ms", program.realMs);
            std::snprintf(theirs, sizeof theirs, "%.1f ms", counterpart->realMs);
            std::snprintf(shown, sizeof shown, "%.1f ms", figure);
            break;
        case Measure::RealRatio:
        case Measure::CpuRatio: {
            const bool cpu = goal.measure == Measure::CpuRatio;
            const double a = cpu ? program.cpuMs : program.realMs;
            const double b = cpu ? counterpart->cpuMs : counterpart->realMs;
            figure = a / b;
            std::snprintf(mine, sizeof mine, "%.2f ms", a);
            std::snprintf(theirs, sizeof theirs, "%.2f ms", b);
            std::snprintf(shown, sizeof shown, "%.2fx", figure);
            break;
        }
        case Measure::RealShare:
            figure = 100.0 * counterpart->realMs / program.realMs;
            std::snprintf(mine, sizeof mine, "%.0f ms", program.realMs);
            std::snprintf(theirs, sizeof theirs, "%.0f ms", counterpart->realMs);
            std::snprintf(shown, sizeof shown, "%.0f %%", figure);
            break;
        case Measure::PeakMb: {
            const auto peak = program.counters.find("peak_MB");
            const auto resident = program.counters.find("resident_MB");
            figure = peak == program.counters.end() ? 0 : peak->second.value;
            std::snprintf(mine, sizeof mine, "%.0f MB peak", figure);
            std::snprintf(theirs, sizeof theirs, "%.0f MB after",
                          resident == program.counters.end() ? 0 : resident->second.value);
            std::snprintf(shown, sizeof shown, "%.0f MB", figure);
            break;
        }
        }
        const bool met = goal.measure == Measure::RealShare ? figure >= goal.limit : figure < goal.limit;
        std::printf("%-36s %14s %14s %12s %16s  %s\n", goal.what, mine, theirs, shown, goal.goal,
                    met ? "yes" : "NO");
    }

    std::map<std::string, Figure> _figures;
};

bool consoleOutput(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0 &&
            std::strcmp(argv[i] + 19, "console") != 0)
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    const bool console = consoleOutput(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (console) {
        GoalReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
