// The cost of a record: dropped by verbosity (should be a comparison),
// kept in memory, and appended to a file.
#include "BenchReport.h"
#include "Tracewell.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

// Times the << chain of a refused record. A writer is attached so that the level, not a lack of
// writers, is what stops it.
static void BM_DroppedRecord(benchmark::State &state)
{
    Tracewell *tw = Tracewell::instance(QStringLiteral("bench-dropped"), 0);
    std::unique_ptr<Logger> log(tw->createLogger(QStringLiteral("B")));
    log->addWriter(tw->createMemoryWriter());
    // The loop writes at 10000, above this limit of 100.
    log->setVerbosityAcceptedLevel(100);
    // Built once outside the loop, so making the string is not timed.
    const QString text = QStringLiteral("call event");
    for (auto _ : state)
        *log << 10000 << "void Linkora::onReadyRead()" << text << 42 << TRWL::endl;
}
BENCHMARK(BM_DroppedRecord);

static void BM_MemoryRecord(benchmark::State &state)
{
    Tracewell *tw = Tracewell::instance(QStringLiteral("bench-memory"), 0);
    std::unique_ptr<Logger> log(tw->createLogger(QStringLiteral("B")));
    auto mem = tw->createMemoryWriter();
    log->addWriter(mem);
    const QString text = QStringLiteral("call event");
    for (auto _ : state) {
        *log << 1000 << "void Linkora::onReadyRead()" << text << 42 << TRWL::endl;
        // Bounds memory in long runs by emptying the writer once its count passes 100000; the
        // clearing is part of the timed loop.
        if (mem->count() > 100000)
            mem->clear();
    }
}
BENCHMARK(BM_MemoryRecord);

static void BM_FileRecord(benchmark::State &state)
{
    // Declared before the logger and so destroyed after it: the logger is gone before the folder
    // holding b.log is removed.
    QTemporaryDir dir;
    Tracewell *tw = Tracewell::instance(QStringLiteral("bench-file"), 0);
    std::unique_ptr<Logger> log(tw->createFileLogger(QStringLiteral("B"), dir.filePath(QStringLiteral("b.log"))));
    const QString text = QStringLiteral("call event");
    for (auto _ : state)
        *log << 1000 << "void Linkora::onReadyRead()" << text << 42 << TRWL::endl;
}
BENCHMARK(BM_FileRecord);

int main(int argc, char **argv)
{
    return BenchReport::run(argc, argv);
}
