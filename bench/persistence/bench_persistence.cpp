// The local store on a real file: saving and reading back 50,000 call
// records and 20,000 phonebook entries, and opening and closing a store
// that holds them (unscramble, checks, scramble back).
//
// Run: ./build/bench/persistence/bench_persistence
// After the runs it prints the rows per second of each step.

#include "PersistenceSqlite.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace
{

constexpr int CdrRows = 50000;
constexpr int PhoneBookRows = 20000;
constexpr int PhoneBooks = 4;
const QString Exten = QStringLiteral("201");

QTemporaryDir &folder()
{
    static QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_persistence-XXXXXX"));
    return dir;
}

QString freshPath(const char *name)
{
    const QString path = folder().filePath(QLatin1String(name));
    QFile::remove(path);
    return path;
}

const Cdr &history()
{
    static const Cdr cdr = [] {
        Cdr list;
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < CdrRows; ++i) {
            CdrEntry entry;
            entry.entryUid = QString::number(1000000 + i);
            const bool outgoing = i % 3 != 0;
            const QString other = QStringLiteral("+39 0%1").arg(2000000 + (i * 7919) % 7999999);
            entry.caller = outgoing ? Exten : other;
            entry.called = outgoing ? other : Exten;
            entry.callerName = QStringLiteral("Marco Rossi");
            entry.calledName = QStringLiteral("Studio Conti");
            entry.date = now.addSecs(-qint64(i) * 40).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            entry.duration = i % 3600;
            entry.direction = outgoing ? 2 : 1;
            entry.status = 1 + i % 8;
            entry.callAttributes = LINKORA::FROM_LOCAL_EXTEN | LINKORA::TO_OBL;
            list.append(entry);
        }
        return list;
    }();
    return cdr;
}

const PhoneBookList &phoneBooks()
{
    static const PhoneBookList books = [] {
        PhoneBookList list;
        const char *const types[PhoneBooks] = {"zeltrona", "zeltrona", "exten", "outlook"};
        for (int b = 0; b < PhoneBooks; ++b) {
            PhoneBook pb;
            pb.type = QLatin1String(types[b]);
            pb.account = QStringLiteral("account");
            pb.folder = QStringLiteral("Public");
            for (int i = 0; i < PhoneBookRows / PhoneBooks; ++i) {
                PhoneBookEntry entry;
                const int n = b * (PhoneBookRows / PhoneBooks) + i;
                entry.displayName =
                    QStringLiteral("Contatto %1").arg((n * 7919) % PhoneBookRows, 5, 10, QLatin1Char('0'));
                entry.phone = QStringLiteral("02%1").arg(1000000 + n);
                entry.mobile = QStringLiteral("33%1").arg(1000000 + n);
                entry.email = QStringLiteral("contatto%1@example.com").arg(n);
                entry.address = QStringLiteral("Via Roma %1, Milano").arg(n % 300);
                entry.favourite = n % 17 == 0;
                pb.entries.append(entry);
            }
            list.append(pb);
        }
        return list;
    }();
    return books;
}

// A stored file holding the whole history and the phonebooks.
const QString &fullStore()
{
    static const QString path = [] {
        const QString p = freshPath("full.db");
        PersistenceSqlite store(p, Exten);
        store.saveCdr(history());
        store.savePhoneBook(phoneBooks());
        return p;
    }();
    return path;
}

void rate(benchmark::State &state, const char *name, int rows)
{
    state.counters[name] = benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SaveCdr(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<PersistenceSqlite>(freshPath("save-cdr.db"), Exten);
        state.ResumeTiming();
        if (!store->saveCdr(history()))
            state.SkipWithError("saveCdr failed");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    rate(state, "rows", CdrRows);
}

void BM_ReadCdr(benchmark::State &state)
{
    const QString &path = fullStore();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<PersistenceSqlite>(path, Exten);
        state.ResumeTiming();
        if (store->getCdr().size() != CdrRows)
            state.SkipWithError("getCdr read back the wrong number of records");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    rate(state, "rows", CdrRows);
}

void BM_SavePhoneBook(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<PersistenceSqlite>(freshPath("save-pb.db"), Exten);
        state.ResumeTiming();
        if (!store->savePhoneBook(phoneBooks()))
            state.SkipWithError("savePhoneBook failed");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    rate(state, "rows", PhoneBookRows);
}

void BM_ReadPhoneBook(benchmark::State &state)
{
    const QString &path = fullStore();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<PersistenceSqlite>(path, Exten);
        state.ResumeTiming();
        int rows = 0;
        for (const PhoneBook &pb : store->getPhoneBook())
            rows += pb.entries.size();
        if (rows != PhoneBookRows)
            state.SkipWithError("getPhoneBook read back the wrong number of entries");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    rate(state, "rows", PhoneBookRows);
}

// Opening the full store: unscramble the stored file, check it, age it, set the markers.
void BM_OpenStore(benchmark::State &state)
{
    const QString &path = fullStore();
    for (auto _ : state) {
        auto store = std::make_unique<PersistenceSqlite>(path, Exten);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    rate(state, "rows", CdrRows + PhoneBookRows);
}

// Closing it: scramble the working copy back over the stored file.
void BM_CloseStore(benchmark::State &state)
{
    const QString &path = fullStore();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<PersistenceSqlite>(path, Exten);
        state.ResumeTiming();
        store.reset();
    }
    rate(state, "rows", CdrRows + PhoneBookRows);
}

BENCHMARK(BM_SaveCdr)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ReadCdr)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SavePhoneBook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ReadPhoneBook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CloseStore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const auto it = run.counters.find("rows");
            if (it != run.counters.end())
                results.push_back({run.benchmark_name(), it->second.value, run.GetAdjustedRealTime()});
        }
    }
    struct Result {
        std::string name;
        double rowsPerSecond;
        double milliseconds;
    };
    std::vector<Result> results;
};

void silent(QtMsgType, const QMessageLogContext &, const QString &)
{
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // working copies under ~/.qttest, not the user's cache
    qInstallMessageHandler(silent);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nLocal store, %d call records and %d phonebook entries in %d phonebooks\n",
                CdrRows,
                PhoneBookRows,
                PhoneBooks);
    for (const auto &result : reporter.results)
        std::printf("  %-40s %8.1f ms %12.0f rows/s\n", result.name.c_str(), result.milliseconds, result.rowsPerSecond);
    return 0;
}
