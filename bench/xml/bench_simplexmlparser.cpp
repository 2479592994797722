// Framing speed of SimpleXmlParser on a realistic CTI stream, and the scaling
// of its extractors on large messages.
//
// Run: ./build/bench/xml/bench_simplexmlparser
// After the runs it prints the three framing speeds and their ratios.

#include "SimpleXmlParser.h"

#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTextCodec>
#include <QtCore/QTextDecoder>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int StreamBytes = 64 * 1024 * 1024;
constexpr int ChunkBytes = 1024;

// Deterministic pseudo-random numbers, so every run frames the same bytes.
struct Lcg {
    quint64 state = 0x2545F4914F6CDD1DULL;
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

const char *const firstNames[] = {"Marco",
                                  "Giulia",
                                  "Niccolò",
                                  "Francesca",
                                  "Luca",
                                  "Chiara",
                                  "Andrea",
                                  "Sofia",
                                  "Matteo",
                                  "Aurora",
                                  "Gabriele",
                                  "Ludovica"};
const char *const lastNames[] = {"Rossi",
                                 "Bianchi",
                                 "Esposito",
                                 "Romano",
                                 "Colombo",
                                 "Ricci",
                                 "Marino",
                                 "Greco",
                                 "Bruno",
                                 "Gallo",
                                 "Conti",
                                 "De Luca",
                                 "D'Angelo"};
const char *const companies[] = {"Acme &amp; Figli S.p.A.",
                                 "Società Trasporti Nord",
                                 "Bar &quot;Da Gino&quot;",
                                 "Studio Legale Conti",
                                 "Zeltrona S.r.l.",
                                 "Ferramenta L&apos;Utile"};
const char *const units[] = {"Vendite", "Amministrazione", "Supporto", "Logistica", "R&amp;D"};

QByteArray uuid(Lcg &rng)
{
    return QByteArray::number(rng.next(), 16).rightJustified(8, '0') + '-'
        + QByteArray::number(rng.next() & 0xffff, 16).rightJustified(4, '0') + "-4"
        + QByteArray::number(rng.next() & 0xfff, 16).rightJustified(3, '0') + "-a"
        + QByteArray::number(rng.next() & 0xfff, 16).rightJustified(3, '0') + '-'
        + QByteArray::number(rng.next(), 16).rightJustified(8, '0')
        + QByteArray::number(rng.next() & 0xffff, 16).rightJustified(4, '0');
}

QByteArray header(Lcg &rng, const char *kind)
{
    return "<ZCTI><API>5.2</API><UUID>{" + uuid(rng) + "}</UUID><Timestamp>2024-03-"
        + QByteArray::number(10 + rng.below(18)) + "T1" + QByteArray::number(rng.below(10)) + ":"
        + QByteArray::number(10 + rng.below(50)) + ":" + QByteArray::number(10 + rng.below(50)) + "."
        + QByteArray::number(100 + rng.below(900)) + "</Timestamp><" + kind + ">";
}

QByteArray number(Lcg &rng)
{
    return "+39 0" + QByteArray::number(2 + rng.below(8)) + " " + QByteArray::number(1000000 + rng.below(8999999));
}

template<size_t N>
const char *pick(Lcg &rng, const char *const (&list)[N])
{
    return list[rng.below(int(N))];
}

QByteArray phonebookUser(Lcg &rng)
{
    QByteArray user = "<User><ContactUuid>" + uuid(rng) + "</ContactUuid><First>" + pick(rng, firstNames)
        + "</First><Last>" + pick(rng, lastNames) + "</Last><Company>" + pick(rng, companies) + "</Company><Unit>"
        + pick(rng, units) + "</Unit><Owner>"
        + (rng.below(4) == 0 ? QByteArray::number(10 + rng.below(90)) : QByteArray("-1")) + "</Owner><Contacts>";
    static const char *const kinds[] = {"WORK", "MOBILE", "HOME", "FAX", "EXTEN"};
    const int contacts = 1 + rng.below(3);
    for (int i = 0; i < contacts; ++i)
        user +=
            QByteArray("<Contact><Type>") + pick(rng, kinds) + "</Type><Value>" + number(rng) + "</Value></Contact>";
    user += "<Contact><Type>EMAIL</Type><Value>" + QByteArray(pick(rng, firstNames)).toLower()
        + ".rossi@example.it</Value></Contact></Contacts></User>";
    return user;
}

// A phonebook reply of at least `bytes` bytes.
QByteArray phonebookMessage(Lcg &rng, int bytes)
{
    QByteArray msg = header(rng, "Response") + "<PhoneBookList><PhoneBook><PhoneBookFolder>Public</PhoneBookFolder>";
    msg.reserve(bytes + 1024);
    while (msg.size() < bytes)
        msg += phonebookUser(rng);
    msg += "</PhoneBook></PhoneBookList></Response></ZCTI>";
    return msg;
}

QByteArray eventMessage(Lcg &rng)
{
    const QByteArray uid =
        "1710" + QByteArray::number(100000 + rng.below(899999)) + "." + QByteArray::number(rng.below(9999));
    const QByteArray exten = QByteArray::number(200 + rng.below(300));
    const QByteArray name = QByteArray(pick(rng, firstNames)) + ' ' + pick(rng, lastNames);
    switch (rng.below(6)) {
    case 0:
        return header(rng, "Info") + "<IncomingCall><Uid>" + uid + "</Uid><SipAccount>" + exten
            + "</SipAccount><LocalChannel>PJSIP/" + exten + "-0000" + QByteArray::number(rng.below(9999))
            + "</LocalChannel><Remote>" + number(rng) + "</Remote><RemoteName>" + name
            + "</RemoteName><RemoteChannel>PJSIP/trunk-000" + QByteArray::number(rng.below(9999))
            + "</RemoteChannel><RemoteType>external</RemoteType><CalledNum>" + exten
            + "</CalledNum><CallType>0</CallType><IsC2c>0</IsC2c><IsXferReturn>0</IsXferReturn><Queue>"
            + "</Queue><QueueName></QueueName><Group>600</Group><GroupName>Centralino &amp; Reception</GroupName>"
            + "</IncomingCall></Info></ZCTI>";
    case 1:
        return header(rng, "Info") + "<AnsweredCall><Uid>" + uid + "</Uid><SipAccount>" + exten
            + "</SipAccount><LocalChannel>PJSIP/" + exten
            + "-00001a2b</LocalChannel><RemoteChannel>PJSIP/trunk-00001a2c" + "</RemoteChannel><Remote>" + number(rng)
            + "</Remote><RemoteName>" + name + "</RemoteName><CalledNum>" + exten
            + "</CalledNum><IsCallToService>0</IsCallToService>"
            + "<LocalAnswer>1</LocalAnswer></AnsweredCall></Info></ZCTI>";
    case 2:
        return header(rng, "Info") + "<FinishedCall><Uid>" + uid + "</Uid><SipAccount>" + exten
            + "</SipAccount><LocalChannel>PJSIP/" + exten + "-00001a2b</LocalChannel><Remote>" + number(rng)
            + "</Remote><RemoteName>" + name + "</RemoteName><CalledNum>" + exten
            + "</CalledNum><Reason>16</Reason><LocalHangup>0</LocalHangup></FinishedCall></Info></ZCTI>";
    case 3:
        return header(rng, "Info") + "<ExtenStatus><Exten>" + exten + "</Exten><CtiLogged>1</CtiLogged><QPaused>0"
            + "</QPaused><BlfContext>ext-local</BlfContext><BlfStatus>" + QByteArray::number(rng.below(9))
            + "</BlfStatus></ExtenStatus></Info></ZCTI>";
    case 4:
        return header(rng, "Info") + "<KeepAlive/></Info></ZCTI>";
    default: {
        QByteArray msg = header(rng, "Response") + "<ExtenStatusList>";
        const int n = 3 + rng.below(12);
        for (int i = 0; i < n; ++i)
            msg += "<ExtenStatus><Exten>" + QByteArray::number(200 + i) + "</Exten><CtiLogged>"
                + QByteArray::number(rng.below(2)) + "</CtiLogged><QPaused>0</QPaused><BlfContext>ext-local"
                + "</BlfContext><BlfStatus>" + QByteArray::number(rng.below(9)) + "</BlfStatus></ExtenStatus>";
        return msg + "</ExtenStatusList></Response></ZCTI>";
    }
    }
}

struct Stream {
    QByteArray bytes;
    QString text;
    std::vector<QString> chunks;
};

// About 64 MiB: a large phonebook reply at the start and in the middle, and
// call and status events around them, some separated by a line break.
const Stream &stream()
{
    static const std::unique_ptr<Stream> s = [] {
        auto st = std::make_unique<Stream>();
        Lcg rng;
        st->bytes.reserve(StreamBytes + 8 * 1024 * 1024);
        int phonebooks = 0;
        while (st->bytes.size() < StreamBytes) {
            const bool phonebook = phonebooks == 0 || (phonebooks == 1 && st->bytes.size() >= StreamBytes / 2);
            if (phonebook)
                ++phonebooks;
            st->bytes += phonebook ? phonebookMessage(rng, 5 * 1000 * 1000) : eventMessage(rng);
            if (rng.below(4) == 0)
                st->bytes += '\n';
        }
        st->text = QString::fromUtf8(st->bytes);
        std::unique_ptr<QTextDecoder> decoder(QTextCodec::codecForName("UTF-8")->makeDecoder());
        for (int i = 0; i < st->bytes.size(); i += ChunkBytes)
            st->chunks.push_back(
                decoder->toUnicode(st->bytes.constData() + i, std::min(ChunkBytes, int(st->bytes.size()) - i)));
        return st;
    }();
    return *s;
}

// Frames the stream the way the CTI session does: every messageCompleted
// takes the message off the queue. Returns the number of messages.
template<typename Feed>
int frame(Feed feed)
{
    SimpleXmlParser parser;
    parser.rootTag = QStringLiteral("ZCTI");
    int count = 0;
    QObject::connect(&parser, &SimpleXmlParser::messageCompleted, [&] {
        const QString msg = parser.getNextMessage();
        benchmark::DoNotOptimize(msg.constData());
        ++count;
    });
    feed(parser);
    return count;
}

int expectedMessages()
{
    static const int n = int(stream().bytes.count("</ZCTI>"));
    return n;
}

void BM_FrameOnePiece(benchmark::State &state)
{
    const Stream &s = stream();
    for (auto _ : state) {
        const int n = frame([&](SimpleXmlParser &p) {
            p.addData(s.text);
        });
        if (n != expectedMessages())
            state.SkipWithError("wrong message count");
    }
    state.SetBytesProcessed(state.iterations() * s.bytes.size());
    state.counters["messages"] = expectedMessages();
}

void BM_FrameChunked1KiB(benchmark::State &state)
{
    const Stream &s = stream();
    for (auto _ : state) {
        const int n = frame([&](SimpleXmlParser &p) {
            for (const QString &chunk : s.chunks)
                p.addData(chunk);
        });
        if (n != expectedMessages())
            state.SkipWithError("wrong message count");
    }
    state.SetBytesProcessed(state.iterations() * s.bytes.size());
}

void BM_IndexOfScan(benchmark::State &state)
{
    const Stream &s = stream();
    for (auto _ : state) {
        int n = 0;
        for (int pos = s.bytes.indexOf("</ZCTI>"); pos >= 0; pos = s.bytes.indexOf("</ZCTI>", pos + 7))
            ++n;
        if (n != expectedMessages())
            state.SkipWithError("wrong message count");
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * s.bytes.size());
}

BENCHMARK(BM_FrameOnePiece)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameChunked1KiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexOfScan)->Unit(benchmark::kMillisecond);

// ---- extractors on one large phonebook reply

const QString &phonebookText(int bytes)
{
    static std::map<int, QString> cache;
    auto it = cache.find(bytes);
    if (it == cache.end()) {
        Lcg rng;
        it = cache.emplace(bytes, QString::fromUtf8(phonebookMessage(rng, bytes))).first;
    }
    return it->second;
}

// Runs `work` on the phonebook reply of the benchmark's size argument.
template<typename Work>
void onPhonebook(benchmark::State &state, Work work)
{
    const QString &xml = phonebookText(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(work(xml));
    state.SetComplexityN(xml.size());
    state.SetBytesProcessed(state.iterations() * xml.size() * 2);
}

// Reference for "one pass": reads every character once.
void BM_OnePassReference(benchmark::State &state)
{
    onPhonebook(state, [](const QString &xml) {
        int amps = 0;
        for (const QChar c : xml)
            amps += c == QLatin1Char('&');
        return amps;
    });
}

// The whole phonebook is the value of PhoneBookList: found and copied once.
void BM_GetTagValue(benchmark::State &state)
{
    onPhonebook(state, [](const QString &xml) {
        return SimpleXmlParser::getTagValue(xml, QStringLiteral("PhoneBookList")).size();
    });
}

// The same value, entity-decoded while the closing tag is sought.
void BM_GetDecodedTagValue(benchmark::State &state)
{
    onPhonebook(state, [](const QString &xml) {
        return SimpleXmlParser::getDecodedTagValue(xml, QStringLiteral("PhoneBookList")).size();
    });
}

// What the phonebook parser does first: every User element.
void BM_GetTagsValues(benchmark::State &state)
{
    onPhonebook(state, [](const QString &xml) {
        return SimpleXmlParser::getTagsValues(xml, QStringLiteral("User")).size();
    });
}

void sizes(benchmark::internal::Benchmark *b)
{
    for (int kib : {512, 1024, 2048, 4096, 8192})
        b->Arg(kib * 1024);
    b->Arg(5 * 1000 * 1000);
    b->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_OnePassReference)->Apply(sizes);
BENCHMARK(BM_GetTagValue)->Apply(sizes);
BENCHMARK(BM_GetDecodedTagValue)->Apply(sizes);
BENCHMARK(BM_GetTagsValues)->Apply(sizes);

// Keeps the rates of the runs for the summary.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end())
                rates[run.benchmark_name()] = it->second.value;
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> rates;
    std::map<std::string, double> times;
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

    const auto rate = [&](const char *name) {
        const auto it = reporter.rates.find(name);
        return it == reporter.rates.end() ? 0.0 : it->second / (1024.0 * 1024.0);
    };
    const double whole = rate("BM_FrameOnePiece");
    const double chunked = rate("BM_FrameChunked1KiB");
    const double scan = rate("BM_IndexOfScan");
    if (whole > 0 && chunked > 0 && scan > 0) {
        std::printf("\nFraming %.1f MiB of CTI messages (%d messages)\n",
                    stream().bytes.size() / (1024.0 * 1024.0),
                    expectedMessages());
        std::printf("  one piece                 %8.0f MiB/s\n", whole);
        std::printf("  1 KiB chunks              %8.0f MiB/s\n", chunked);
        std::printf("  QByteArray::indexOf scan  %8.0f MiB/s\n", scan);
        std::printf("  chunks / one piece        %8.2f   (must be >= 0.50)\n", chunked / whole);
        std::printf("  chunks / indexOf scan     %8.2f   (must be >= 0.33)\n", chunked / scan);
    }
    std::printf("\nExtractors on one phonebook reply: ns per character (flat = one pass)\n");
    std::printf("  %-10s %12s %12s %12s %12s\n", "size", "one pass", "getTagValue", "decoded", "tagsValues");
    for (int size : {512 * 1024, 1024 * 1024, 2048 * 1024, 4096 * 1024, 5 * 1000 * 1000, 8192 * 1024}) {
        const double chars = phonebookText(size).size();
        const auto perChar = [&](const char *name) {
            const auto it = reporter.times.find(std::string(name) + "/" + std::to_string(size));
            return it == reporter.times.end() ? 0.0 : it->second * 1000.0 / chars; // times are in us
        };
        std::printf("  %-10d %12.3f %12.3f %12.3f %12.3f\n",
                    size,
                    perChar("BM_OnePassReference"),
                    perChar("BM_GetTagValue"),
                    perChar("BM_GetDecodedTagValue"),
                    perChar("BM_GetTagsValues"));
    }
    return 0;
}
