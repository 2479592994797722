// The call-history parser on a 50,000-record reply, against a
// QXmlStreamReader walk over the same text that fills the same records.
//
// Run: ./build/bench/parsers_history/bench_parsers_history --benchmark_repetitions=5
// After the runs it prints the medians of the repetitions: records per
// second of both and their ratio.

#include "BenchReport.h"
#include "CdrRespMsg.h"

#include <benchmark/benchmark.h>

#include <QtCore/QString>
#include <QtCore/QXmlStreamReader>

#include <cstdio>

namespace
{

// Number of Call elements in the text, and the factor behind the records/s counters.
constexpr int Records = 50000;

// Small generator with a fixed starting state, so each run of the program works on the same text
// and results can be compared between runs.
struct Lcg {
    quint64 state = 0x9E3779B97F4A7C15ULL;
    quint32 next()
    {
        // The unsigned arithmetic wraps at 64 bits, which is the generator's modulus. The low bits
        // of such a generator repeat after short periods, so only the upper 31 are returned.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(state >> 33);
    }
    int below(int n)
    {
        // Gives 0 to n - 1. n must be positive, as zero would divide by zero.
        return int(next() % quint32(n));
    }
};

// Written with entities already in place, since they are inserted as raw XML. The empty last name
// yields records with an empty name element. The draw is below(8), so the size of the table and
// that number belong together.
const char *const names[] = {"Marco Rossi",
                             "Giulia Bianchi",
                             "Niccolò Esposito",
                             "Bar &quot;Da Gino&quot;",
                             "Acme &amp; Figli",
                             "Studio Conti",
                             "Ferramenta L&apos;Utile",
                             ""};
const int directions[] = {1, 2, 4};
// Comma-separated lists like those the parser receives, with one empty case; drawn with below(5).
const char *const attributes[] = {"from_local_exten,to_local_exten",
                                  "from_ibl,to_queue",
                                  "to_obl",
                                  "from_ibl,to_local_exten",
                                  ""};

// One reply as the server sends it: the own extension 201 on one side of
// most calls, every direction and status, names with entities.
const QString &historyText()
{
    // Generated once on first use. Both benchmarks ask for it before their loops, so neither is
    // charged for building it, and both read the very same string.
    static const QString text = [] {
        Lcg rng;
        QString xml = QStringLiteral(
            "<ZCTI><API>5.7</API><UUID>{0f0e0d0c-0000-4000-8000-000000000001}</UUID>"
            "<Timestamp>2024-03-10T10:00:00.000</Timestamp><Response><CallList>");
        for (int i = 0; i < Records; ++i) {
            const int direction = directions[rng.below(3)];
            // Direction 4 has another extension on the far side, from 202 to 281. The others get
            // an outside number with seven digits after the prefix, from 2000000 to 9999998.
            const QString other = direction == 4
                ? QString::number(202 + rng.below(80))
                : QStringLiteral("+39 0") + QString::number(2000000 + rng.below(7999999));
            // Says whether 201 is the caller. Direction 2 always is and direction 1 never;
            // direction 4 is decided by a draw, which the short circuit makes for that direction
            // alone.
            const bool outgoing = direction == 2 || (direction == 4 && rng.below(2));
            const QString own = QStringLiteral("201");
            // Days run from 10 to 27, hours from 10 to 19, minutes and seconds from 10 to 59, so
            // each part has two digits without padding. Status is 1 to 8 and the duration stays
            // under an hour. EntryUid counts up from 1000000 and is unique.
            xml += QStringLiteral("<Call><Caller>") + (outgoing ? own : other) + QStringLiteral("</Caller><CallerName>")
                + QString::fromUtf8(names[rng.below(8)]) + QStringLiteral("</CallerName><Called>")
                + (outgoing ? other : own) + QStringLiteral("</Called><CalledName>")
                + QString::fromUtf8(names[rng.below(8)]) + QStringLiteral("</CalledName><Direction>")
                + QString::number(direction) + QStringLiteral("</Direction><Status>")
                + QString::number(1 + rng.below(8)) + QStringLiteral("</Status><Date>2024-03-")
                + QString::number(10 + rng.below(18)) + QStringLiteral(" 1") + QString::number(rng.below(10))
                + QLatin1Char(':') + QString::number(10 + rng.below(50)) + QLatin1Char(':')
                + QString::number(10 + rng.below(50)) + QStringLiteral("</Date><Duration>")
                + QString::number(rng.below(3600)) + QStringLiteral("</Duration><EntryUid>")
                + QString::number(1000000 + i) + QStringLiteral("</EntryUid><CallAttributes>")
                + QLatin1String(attributes[rng.below(5)]) + QStringLiteral("</CallAttributes></Call>");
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
    // False until the first Call opens. The outer elements hold child elements, on which
    // readElementText() would raise an error and end the walk, so they must be skipped.
    bool inCall = false;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = reader.name();
        if (name == QLatin1String("Call")) {
            inCall = true;
            // Starts from an empty record, so nothing from the previous call is carried over.
            entry = CdrEntry();
            continue;
        }
        if (!inCall)
            continue;
        // Every child of Call holds plain text, so it can be read before its name is looked at.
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
            // Comes before the test because that reads directionText and statusText, which no
            // element sets directly.
            entry.setTextFields();
            // A record is kept only with both parties, a date and both texts present, so the
            // result can be shorter than the input.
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
    // The parser's log messages are dropped while it is timed. The default handler comes back
    // after the loop, so other output in the process is not affected.
    qInstallMessageHandler(silent);
    int kept = 0;
    for (auto _ : state) {
        const CdrRespMsg message = CdrRespMsg::parseMessage(text);
        kept = message.cdr.size();
        benchmark::DoNotOptimize(kept);
    }
    qInstallMessageHandler(nullptr);
    // kIsRate divides by the measured time: 10 iterations in 2 s are 500,000 records, or 250,000
    // per second.
    state.counters["records"] =
        benchmark::Counter(double(Records) * double(state.iterations()), benchmark::Counter::kIsRate);
    // Records left after the last iteration. The walk reports the same counter, so a difference
    // between the two shows that they didn't do equal work.
    state.counters["kept"] = kept;
}

void BM_QXmlStreamReaderWalk(benchmark::State &state)
{
    const QString &text = historyText();
    int kept = 0;
    for (auto _ : state) {
        // The result is built and destroyed inside the loop, as the parser's message is, so both
        // times include freeing the records.
        const Cdr cdr = walkWithStreamReader(text);
        kept = cdr.size();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["records"] =
        benchmark::Counter(double(Records) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["kept"] = kept;
}

// At least two seconds of measuring each, so that a pass over this large text is repeated often
// enough for a steady figure.
BENCHMARK(BM_CdrRespMsgParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QXmlStreamReaderWalk)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void summary(const BenchReport &r)
{
    char title[160];
    // QString stores two bytes per UTF-16 unit, hence the factor 2 in the size in MiB.
    std::snprintf(title,
                  sizeof title,
                  "Call history of %d records (%.1f MiB of text): records/s, median of %d",
                  Records,
                  historyText().size() * 2 / (1024.0 * 1024.0),
                  r.repetitions("BM_CdrRespMsgParse"));
    r.heading(title);
    // The rates come ready-made from the counters, under the name records that both benchmarks
    // use.
    const double parser = r.counter("BM_CdrRespMsgParse", "records");
    const double reader = r.counter("BM_QXmlStreamReaderWalk", "records");
    r.figure("CdrRespMsg::parseMessage", parser, "records/s");
    r.figure("anchor: QXmlStreamReader, same records", reader, "records/s");
    // One iteration is one pass over the same text in both, so their times can be divided
    // directly; above 1 the parser is the slower one.
    r.ratio("parser time / walk time", r.seconds("BM_CdrRespMsgParse"), r.seconds("BM_QXmlStreamReaderWalk"));
}

} // namespace

int main(int argc, char **argv)
{
    return BenchReport::run(argc, argv, summary);
}
