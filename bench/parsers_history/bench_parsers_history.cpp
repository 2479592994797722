// The call-history parser on a 50,000-record reply, against a
// QXmlStreamReader walk over the same text that fills the same records.
//
// Run: ./build/bench/parsers_history/bench_parsers_history
// After the runs it prints the records per second of both and their ratio.

#include "CdrRespMsg.h"

#include <benchmark/benchmark.h>

#include <QtCore/QString>
#include <QtCore/QXmlStreamReader>

#include <cstdio>
#include <map>
#include <string>

namespace
{

constexpr int Records = 50000;

struct Lcg {
    quint64 state = 0x9E3779B97F4A7C15ULL;
    quint32 next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(state >> 33);
    }
    int below(int n)
    {
        return int(next() % quint32(n));
    }
};

const char *const names[] = {"Marco Rossi",
                             "Giulia Bianchi",
                             "Niccolò Esposito",
                             "Bar &quot;Da Gino&quot;",
                             "Acme &amp; Figli",
                             "Studio Conti",
                             "Ferramenta L&apos;Utile",
                             ""};
const int directions[] = {1, 2, 4};
const char *const attributes[] = {"from_local_exten,to_local_exten",
                                  "from_ibl,to_queue",
                                  "to_obl",
                                  "from_ibl,to_local_exten",
                                  ""};

// One reply as the server sends it: the own extension 201 on one side of
// most calls, every direction and status, names with entities.
const QString &historyText()
{
    static const QString text = [] {
        Lcg rng;
        QString xml = QStringLiteral(
            "<ZCTI><API>5.7</API><UUID>{0f0e0d0c-0000-4000-8000-000000000001}</UUID>"
            "<Timestamp>2024-03-10T10:00:00.000</Timestamp><Response><CallList>");
        for (int i = 0; i < Records; ++i) {
            const int direction = directions[rng.below(3)];
            const QString other = direction == 4 ? QString::number(202 + rng.below(80))
                                                 : "+39 0" + QString::number(2000000 + rng.below(7999999));
            const bool outgoing = direction == 2 || (direction == 4 && rng.below(2));
            xml += "<Call><Caller>" + (outgoing ? QStringLiteral("201") : other) + "</Caller><CallerName>"
                + QLatin1String(names[rng.below(8)]) + "</CallerName><Called>"
                + (outgoing ? other : QStringLiteral("201")) + "</Called><CalledName>"
                + QLatin1String(names[rng.below(8)]) + "</CalledName><Direction>" + QString::number(direction)
                + "</Direction><Status>" + QString::number(1 + rng.below(8)) + "</Status><Date>2024-03-"
                + QString::number(10 + rng.below(18)) + " 1" + QString::number(rng.below(10)) + ":"
                + QString::number(10 + rng.below(50)) + ":" + QString::number(10 + rng.below(50)) + "</Date><Duration>"
                + QString::number(rng.below(3600)) + "</Duration><EntryUid>" + QString::number(1000000 + i)
                + "</EntryUid><CallAttributes>" + QLatin1String(attributes[rng.below(5)]) + "</CallAttributes></Call>";
        }
        return xml + QStringLiteral("</CallList></Response></ZCTI>");
    }();
    return text;
}

// The same records by a streaming XML reader: the lower bound of what a
// real XML parser costs for this reply.
Cdr walkWithStreamReader(const QString &text)
{
    Cdr cdr;
    QXmlStreamReader reader(text);
    CdrEntry entry;
    bool inCall = false;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = reader.name();
        if (name == QLatin1String("Call")) {
            inCall = true;
            entry = CdrEntry();
            continue;
        }
        if (!inCall)
            continue;
        const QString value = reader.readElementText();
        if (name == QLatin1String("Caller"))
            entry.caller = value;
        else if (name == QLatin1String("CallerName"))
            entry.callerName = value;
        else if (name == QLatin1String("Called"))
            entry.called = value;
        else if (name == QLatin1String("CalledName"))
            entry.calledName = value;
        else if (name == QLatin1String("Date"))
            entry.date = value;
        else if (name == QLatin1String("Duration"))
            entry.duration = value.toInt();
        else if (name == QLatin1String("EntryUid"))
            entry.entryUid = value;
        else if (name == QLatin1String("CallAttributes"))
            entry.callAttributes = LINKORA::getCallAttributeValue(value);
        else if (name == QLatin1String("Direction"))
            entry.direction = value.toInt();
        else if (name == QLatin1String("Status"))
            entry.status = value.toInt();
        // CallAttributes is the last element of every record of this text.
        if (name == QLatin1String("CallAttributes")) {
            inCall = false;
            entry.setTextFields();
            if (!entry.caller.isEmpty() && !entry.called.isEmpty() && !entry.directionText.isEmpty()
                && !entry.statusText.isEmpty() && !entry.date.isEmpty())
                cdr.append(entry);
        }
    }
    return cdr;
}

void silent(QtMsgType, const QMessageLogContext &, const QString &)
{
}

void BM_CdrRespMsgParse(benchmark::State &state)
{
    const QString &text = historyText();
    qInstallMessageHandler(silent);
    int kept = 0;
    for (auto _ : state) {
        const CdrRespMsg message = CdrRespMsg::parseMessage(text);
        kept = message.cdr.size();
        benchmark::DoNotOptimize(kept);
    }
    qInstallMessageHandler(nullptr);
    state.counters["records"] =
        benchmark::Counter(double(Records) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["kept"] = kept;
}

void BM_QXmlStreamReaderWalk(benchmark::State &state)
{
    const QString &text = historyText();
    int kept = 0;
    for (auto _ : state) {
        const Cdr cdr = walkWithStreamReader(text);
        kept = cdr.size();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["records"] =
        benchmark::Counter(double(Records) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["kept"] = kept;
}

BENCHMARK(BM_CdrRespMsgParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QXmlStreamReaderWalk)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const auto it = run.counters.find("records");
            if (it != run.counters.end())
                rates[run.benchmark_name()] = it->second.value;
        }
    }
    std::map<std::string, double> rates;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double parser = reporter.rates["BM_CdrRespMsgParse/min_time:2.000"];
    const double reader = reporter.rates["BM_QXmlStreamReaderWalk/min_time:2.000"];
    std::printf("\nCall history of %d records (%.1f MiB of text)\n",
                Records,
                historyText().size() * 2 / (1024.0 * 1024.0));
    std::printf("  CdrRespMsg::parseMessage   %10.0f records/s\n", parser);
    std::printf("  QXmlStreamReader walk      %10.0f records/s\n", reader);
    if (parser > 0 && reader > 0)
        std::printf("  parser / reader            %10.2f\n", parser / reader);
    return 0;
}
