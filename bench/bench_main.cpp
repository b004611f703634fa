// Runs the benchmarks as benchmark's own main does; in the console, the run ends with the busy shop's
// goals, each figure beside its plain-SQLite or earlier-query counterpart from the same run.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include <unistd.h>

namespace {
// Holds one benchmark's result, with both times already turned into milliseconds per iteration, so
// that goals can compare benchmarks that report in different units.
struct Figure {
    double realMs = 0;
    double cpuMs = 0;
    benchmark::UserCounters counters;
};

// Tells print() how to turn the measurements into the one figure that is held against the limit.
// For RealShare a larger figure is better; for the others a smaller one is.
enum class Measure { RealMs, CpuRatio, RealRatio, RealShare, PeakMb, Counter };

// One row of the closing table. The limit decides whether the goal is met, while the goal text is
// only printed, so a changed target has to be changed in both.
struct Goal {
    const char* what;
    // Must equal the benchmark's function name exactly: it is looked up by text, and a name that
    // matches no run drops the row without a message.
    const char* program;
    // The benchmark measured beside it; for PeakMb, none (its resident figure is shown instead).
    const char* counterpart;
    // RealMs, CpuRatio, RealRatio and RealShare all read the counterpart's times, so a goal with
    // one of these needs a counterpart.
    Measure measure;
    // The figure must stay under it, or for RealShare reach it.
    double limit;
    const char* goal;
    // For Counter: the program's counter, and the counterpart's shown beside it (none: "-"), in `unit`.
    const char* counter = nullptr;
    // Left null, the counterpart column shows "-" even when the goal names a counterpart
    // benchmark.
    const char* counterpartCounter = nullptr;
    const char* unit = "ms";
};

// Rows are printed in this order. One benchmark may serve several rows through different counters,
// as BM_StallStartSignedIn does with stall_ms, ready_ms and opens.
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
    // The window's longest stall while each runs, beside the same work as it ran before: its reads on
    // the window's thread, the start that opened the file twice, the checkout with no read running.
    {"stall: sales history opened", "BM_StallSalesHistoryOpen", "BM_WindowThreadSalesHistoryRead",
     Measure::Counter, 100, "< 100 ms", "stall_ms", "stall_ms"},
    {"stall: ledger opened", "BM_StallLedgerOpen", "BM_WindowThreadLedgerRead", Measure::Counter, 100,
     "< 100 ms", "stall_ms", "stall_ms"},
    {"stall: movement log opened", "BM_StallMovementLogOpen", "BM_WindowThreadMovementLogRead",
     Measure::Counter, 100, "< 100 ms", "stall_ms", "stall_ms"},
    {"stall: products screen opened", "BM_StallProductsOpen", "BM_WindowThreadCatalogueRead",
     Measure::Counter, 100, "< 100 ms", "stall_ms", "stall_ms"},
    {"stall: GSTR-1 and GSTR-3B, full year", "BM_StallReportsFullYear", "BM_WindowThreadReportsFullYearRead",
     Measure::Counter, 100, "< 100 ms", "stall_ms", "stall_ms"},
    {"stall: dashboard opened", "BM_StallDashboardOpen", "BM_WindowThreadDashboardRead", Measure::Counter,
     100, "< 100 ms", "stall_ms", "stall_ms"},
    {"stall: start signed in", "BM_StallStartSignedIn", "BM_StallStartSignedInFileOpenedTwice",
     Measure::Counter, 100, "< 100 ms", "stall_ms", "stall_ms"},
    {"stall: checkout during a read", "BM_StallCheckoutDuringRead", "BM_StallCheckoutAlone", Measure::Counter,
     100, "< 100 ms", "stall_ms", "stall_ms"},
    {"stall: pull of 20 pages", "BM_StallPull20Pages", "BM_StallPull20PagesReadOnWindowThread",
     Measure::Counter, 100, "< 100 ms", "stall_ms", "stall_ms"},
    {"refill, a busy shop's 700,000 changes", "BM_SyncRefillBusyShopYear", nullptr, Measure::Counter, 180,
     "< 3 min", "refill_s", nullptr, "s"},
    {"stall: longest page of that refill", "BM_SyncRefillBusyShopYear", nullptr, Measure::Counter, 100,
     "< 100 ms", "page_max_ms", nullptr, "ms"},
    {"ledger search keystroke, 300,000 lines", "BM_LedgerSearchKeystroke300kLines",
     "BM_LedgerSqlSearchKeystroke300kLines", Measure::RealMs, 20, "< 20 ms"},
    {"sales history: every invoice searchable", "BM_StallSalesHistoryOpen", "BM_WindowThreadSalesHistoryRead",
     Measure::Counter, 1500, "< 1.5 s", "ready_ms", "ready_ms"},
    {"start signed in to the dashboard frame", "BM_StallStartSignedIn",
     "BM_StallStartSignedInFileOpenedTwice", Measure::Counter, 600, "< 0.6 s", "ready_ms", "ready_ms"},
    {"start signed in: times the file is opened", "BM_StallStartSignedIn",
     "BM_StallStartSignedInFileOpenedTwice", Measure::Counter, 1.5, "once", "opens", "opens", ""},
    {"memory, every screen opened once", "BM_MemoryEveryScreenOpenedInItsOwnProcess", nullptr,
     Measure::Counter, 300, "< 300 MB", "resident_MB", nullptr, "MB"},
};

// Prints the usual console output while the run goes on and keeps a Figure for each benchmark,
// then compares them once everything has been measured. The comparison has to wait until the end
// because a program benchmark and its counterpart are separate runs, and either may come first.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    // Coloured on a terminal only, as benchmark's own console output is by default.
    GoalReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // A failed run has no usable time, and aggregates such as the mean or median would
            // overwrite the measured run, since they carry the same function name.
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            // The adjusted times come in the run's own unit, and the multiplier is the number of
            // those units in a second. For microseconds the factor is 1e3 / 1e6 = 0.001, so 2500
            // us becomes 2.5 ms; for milliseconds it is 1.
            const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // The function name leaves out suffixes such as a fixed iteration count, so it matches
            // the plain names in kGoals. With repetitions, or several argument sets of one
            // function, the last run reported replaces the earlier ones.
            _figures[run.run_name.function_name] = {run.GetAdjustedRealTime() * toMs,
                                                    run.GetAdjustedCPUTime() * toMs, run.counters};
        }
    }

    // The library calls this once, after the last benchmark has been reported, so _figures is
    // complete here.
    void Finalize() override {
        ConsoleReporter::Finalize();
        // The heading is held back until the first row is ready, so a run filtered down to
        // benchmarks without a goal ends with no empty table.
        bool header = false;
        for (const Goal& goal : kGoals) {
            const auto program = _figures.find(goal.program);
            if (program == _figures.end())
                continue;
            const Figure* counterpart = nullptr;
            if (goal.counterpart) {
                const auto found = _figures.find(goal.counterpart);
                // A row whose counterpart was filtered out or failed is left out whole, because
                // print() reads through the counterpart pointer for the time-based measures.
                if (found == _figures.end())
                    continue;
                counterpart = &found->second;
            }
            if (!header) {
                std::printf("\n%-40s %14s %14s %12s %16s  %s\n", "goal", "program", "counterpart", "figure",
                            "goal", "met");
                header = true;
            }
            print(goal, program->second, counterpart);
        }
    }

private:
    // Fills three texts, the program's value, the value beside it and the derived figure, then
    // judges the figure. The pointer may be null only for Counter and PeakMb goals.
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
            // Both times are in milliseconds, so the units cancel: 6 ms against a raw 2.5 ms gives
            // 2.40x.
            figure = a / b;
            std::snprintf(mine, sizeof mine, "%.2f ms", a);
            std::snprintf(theirs, sizeof theirs, "%.2f ms", b);
            std::snprintf(shown, sizeof shown, "%.2fx", figure);
            break;
        }
        case Measure::RealShare:
            // The counterpart's time goes on top, which turns two times for the same work into a
            // share of raw speed: 400 ms against a raw 200 ms is 50 %, and a slower program lowers
            // it.
            figure = 100.0 * counterpart->realMs / program.realMs;
            std::snprintf(mine, sizeof mine, "%.0f ms", program.realMs);
            std::snprintf(theirs, sizeof theirs, "%.0f ms", counterpart->realMs);
            std::snprintf(shown, sizeof shown, "%.0f %%", figure);
            break;
        case Measure::Counter: {
            const auto mineCounter = program.counters.find(goal.counter);
            // A counter the benchmark did not set is shown as 0.
            figure = mineCounter == program.counters.end() ? 0 : mineCounter->second.value;
            std::snprintf(mine, sizeof mine, "%.1f %s", figure, goal.unit);
            if (counterpart && goal.counterpartCounter) {
                const auto theirsCounter = counterpart->counters.find(goal.counterpartCounter);
                std::snprintf(theirs, sizeof theirs, "%.1f %s",
                              theirsCounter == counterpart->counters.end() ? 0 : theirsCounter->second.value,
                              goal.unit);
            } else {
                std::snprintf(theirs, sizeof theirs, "-");
            }
            std::snprintf(shown, sizeof shown, "%.1f %s", figure, goal.unit);
            break;
        }
        case Measure::PeakMb: {
            // The two counter names are fixed here, so a PeakMb goal leaves its own counter fields
            // unset. Only the peak is judged; the resident figure just fills the counterpart
            // column.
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
        // RealShare has a floor, so reaching 40 with a limit of 40 counts as met. The other
        // measures have a ceiling that the figure has to stay below.
        const bool met = goal.measure == Measure::RealShare ? figure >= goal.limit : figure < goal.limit;
        // The column widths repeat those of the heading, so the two formats have to change
        // together.
        std::printf("%-40s %14s %14s %12s %16s  %s\n", goal.what, mine, theirs, shown, goal.goal,
                    met ? "yes" : "NO");
    }

    // Keyed by std::string so that the const char* names in kGoals are compared by their
    // characters and not by their addresses.
    std::map<std::string, Figure> _figures;
};

// False as soon as an argument asks for a format other than console; with no such argument the
// answer is true, as console is the library's default. The 19 is the length of
// "--benchmark_format=", so argv[i] + 19 is the value after the equals sign.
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
    // Has to come before Initialize, which takes the arguments it recognises out of argv, the
    // format among them.
    const bool console = consoleOutput(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Whatever is still in argv after Initialize is unknown to the library, so a mistyped option
    // ends the run here, before a benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // One application for the run: the screens need it, and the database worker hands its answers over
    // through its event loop. Offscreen, so the run needs no display; never deleted, as the fixtures'
    // widgets and holders go at exit after it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, which is sound here because main's own
    // variables outlive the run. The platform variable is set first, as it is read while the
    // application is constructed.
    new QApplication(argc, argv);
    if (console) {
        // Passing a reporter replaces the one the library would choose from the format option, so
        // other formats take the branch below and their output stays free of the goal table.
        GoalReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
