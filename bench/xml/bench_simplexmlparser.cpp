// Framing speed of SimpleXmlParser on a realistic CTI stream against plain
// scans of the same bytes, its time per byte as the stream and one message
// grow, and the scaling of its extractors on large messages.
//
// Run: ./build/bench/xml/bench_simplexmlparser --benchmark_repetitions=5
// After the runs it prints the medians of the repetitions: the framing
// speeds, the anchors and the ratios, and the time per byte or character
// of each size.

#include "BenchReport.h"
#include "SimpleXmlParser.h"

#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTextCodec>
#include <QtCore/QTextDecoder>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace
{

constexpr int MiB = 1024 * 1024;
constexpr int StreamBytes = 64 * MiB;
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
    // Lower-cased as text: QByteArray::toLower would break the UTF-8 of "Niccolò".
    user += "<Contact><Type>EMAIL</Type><Value>" + QString::fromUtf8(pick(rng, firstNames)).toLower().toUtf8()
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

// A stream of CTI messages as the framer receives it: the bytes, the
// whole text and the text of each 1 KiB read.
struct Stream {
    QByteArray bytes;
    QString text;
    std::vector<QString> chunks;
    int messages = 0;
};

std::vector<QString> decodedChunks(const QByteArray &bytes)
{
    std::vector<QString> chunks;
    // The decoder keeps a character split between two reads for the next one, as the session's does.
    std::unique_ptr<QTextDecoder> decoder(QTextCodec::codecForName("UTF-8")->makeDecoder());
    for (int i = 0; i < bytes.size(); i += ChunkBytes)
        chunks.push_back(decoder->toUnicode(bytes.constData() + i, std::min(ChunkBytes, int(bytes.size()) - i)));
    return chunks;
}

// Call and status events, some separated by a line break, with a 5 MB
// phonebook reply at the start of every 32 MiB.
std::unique_ptr<Stream> makeStream(int bytes)
{
    auto st = std::make_unique<Stream>();
    Lcg rng;
    st->bytes.reserve(bytes + 8 * MiB);
    int phonebooks = 0;
    while (st->bytes.size() < bytes) {
        const bool phonebook = st->bytes.size() >= qint64(phonebooks) * 32 * MiB;
        if (phonebook)
            ++phonebooks;
        st->bytes += phonebook ? phonebookMessage(rng, 5 * 1000 * 1000) : eventMessage(rng);
        if (rng.below(4) == 0)
            st->bytes += '\n';
    }
    st->messages = int(st->bytes.count("</ZCTI>"));
    st->text = QString::fromUtf8(st->bytes);
    st->chunks = decodedChunks(st->bytes);
    return st;
}

const Stream &stream()
{
    static const std::unique_ptr<Stream> s = makeStream(StreamBytes);
    return *s;
}

// Frames the way the CTI session does: every messageCompleted takes the
// message off the queue. Returns the number of messages.
class Counter
{
public:
    Counter()
    {
        parser.rootTag = QStringLiteral("ZCTI");
        QObject::connect(&parser, &SimpleXmlParser::messageCompleted, [this] {
            const QString msg = parser.getNextMessage();
            benchmark::DoNotOptimize(msg.constData());
            ++count;
        });
    }
    SimpleXmlParser parser;
    int count = 0;
};

void perByte(benchmark::State &state, qint64 bytes)
{
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["ns_per_byte"] = benchmark::Counter(double(bytes) * double(state.iterations()) * 1e-9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameOnePiece(benchmark::State &state)
{
    const Stream &s = stream();
    for (auto _ : state) {
        Counter c;
        c.parser.addData(s.text);
        if (c.count != s.messages)
            state.SkipWithError("wrong message count");
    }
    perByte(state, s.bytes.size());
}

void BM_FrameChunked1KiB(benchmark::State &state)
{
    const Stream &s = stream();
    for (auto _ : state) {
        Counter c;
        for (const QString &chunk : s.chunks)
            c.parser.addData(chunk);
        if (c.count != s.messages)
            state.SkipWithError("wrong message count");
    }
    perByte(state, s.bytes.size());
}

// The anchor: the closing tags found in the bytes, nothing copied.
void BM_IndexOfScan(benchmark::State &state)
{
    const Stream &s = stream();
    for (auto _ : state) {
        int n = 0;
        for (int pos = s.bytes.indexOf("</ZCTI>"); pos >= 0; pos = s.bytes.indexOf("</ZCTI>", pos + 7))
            ++n;
        if (n != s.messages)
            state.SkipWithError("wrong message count");
        benchmark::DoNotOptimize(n);
    }
    perByte(state, s.bytes.size());
}

// The floor of any scan: memchr over the same bytes for a byte they lack.
void BM_MemchrFloor(benchmark::State &state)
{
    const Stream &s = stream();
    for (auto _ : state) {
        const void *found = std::memchr(s.bytes.constData(), 0, size_t(s.bytes.size()));
        if (found)
            state.SkipWithError("the stream holds a NUL byte");
        benchmark::DoNotOptimize(found);
    }
    perByte(state, s.bytes.size());
}

BENCHMARK(BM_FrameOnePiece)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameChunked1KiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexOfScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrFloor)->Unit(benchmark::kMillisecond);

// Time per byte as the stream grows: a 16 MiB stream fed in 1 KiB reads,
// again and again (it ends between two messages), up to the size in MiB.
const Stream &baseStream()
{
    static const std::unique_ptr<Stream> s = makeStream(16 * MiB);
    return *s;
}

void BM_FrameStreamSize(benchmark::State &state)
{
    const Stream &s = baseStream();
    const int rounds = int(state.range(0)) / 16;
    for (auto _ : state) {
        Counter c;
        for (int r = 0; r < rounds; ++r)
            for (const QString &chunk : s.chunks)
                c.parser.addData(chunk);
        if (c.count != s.messages * rounds)
            state.SkipWithError("wrong message count");
    }
    perByte(state, qint64(s.bytes.size()) * rounds);
}
BENCHMARK(BM_FrameStreamSize)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

// Time per byte as one message grows: a phonebook reply of the size in MB
// in 1 KiB reads, then a small event. Up to 16 MB the UTF-16 text stays
// below glibc's 32 MiB ceiling for reusing freed blocks, so after the first
// run no size pays page faults for the message: what grows is the traffic
// to memory once the text no longer fits in the cache.
const std::pair<QByteArray, std::vector<QString>> &oneMessage(int mb)
{
    static std::map<int, std::pair<QByteArray, std::vector<QString>>> cache;
    auto &entry = cache[mb];
    if (entry.first.isEmpty()) {
        Lcg rng;
        entry.first = phonebookMessage(rng, mb * 1000 * 1000) + eventMessage(rng);
        entry.second = decodedChunks(entry.first);
    }
    return entry;
}

// Gives the freed blocks back to the system (outside the timing), so the
// next run writes into memory the process has not touched since.
void trimHeap(benchmark::State &state)
{
    state.PauseTiming();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    state.ResumeTiming();
}

// Frames `reads` (one message and an event) in every run. One framer for
// all the runs, as a session has one per connection.
void frameReads(benchmark::State &state, const std::vector<QString> &reads, qint64 bytes, bool fresh = false)
{
    Counter c;
    for (auto _ : state) {
        if (fresh)
            trimHeap(state);
        const int before = c.count;
        for (const QString &read : reads)
            c.parser.addData(read);
        if (c.count != before + 2)
            state.SkipWithError("wrong message count");
    }
    perByte(state, bytes);
}

// Copies `reads` once into a string of the exact size in every run.
void joinReads(benchmark::State &state, const std::vector<QString> &reads, qint64 bytes, bool fresh = false)
{
    int total = 0;
    for (const QString &read : reads)
        total += read.size();
    for (auto _ : state) {
        if (fresh)
            trimHeap(state);
        QString msg(total, Qt::Uninitialized);
        QChar *out = msg.data();
        for (const QString &read : reads) {
            std::memcpy(out, read.constData(), size_t(read.size()) * sizeof(QChar));
            out += read.size();
        }
        benchmark::DoNotOptimize(msg.constData());
        benchmark::ClobberMemory();
    }
    perByte(state, bytes);
}

void BM_FrameOneMessage(benchmark::State &state)
{
    const auto &entry = oneMessage(int(state.range(0)));
    frameReads(state, entry.second, entry.first.size());
}
BENCHMARK(BM_FrameOneMessage)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

// The anchor of each size: the least any framer that hands out a message in
// one string does, the same chunks copied once into a string of the exact
// size. It meets the same caches and the same allocator.
void BM_JoinOneMessage(benchmark::State &state)
{
    const auto &entry = oneMessage(int(state.range(0)));
    joinReads(state, entry.second, entry.first.size());
}
BENCHMARK(BM_JoinOneMessage)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

// The same messages read as a session reads them: each read is freshly
// decoded, so it is still in the cache when the framer gets it. The middle
// reads are taken in turn from the first few of the message's own, so the
// input stays hot whatever the size and only the message being built grows.
const std::vector<QString> &freshReads(int mb)
{
    static std::map<int, std::vector<QString>> cache;
    auto &reads = cache[mb];
    if (reads.empty()) {
        const std::vector<QString> &all = oneMessage(mb).second;
        constexpr int pool = 64; // 128 KiB of text
        constexpr int ending = 4; // the closing tag and the event after it
        reads.push_back(all.front());
        for (size_t i = 1; i + ending < all.size(); ++i)
            reads.push_back(all[1 + (i - 1) % pool]);
        reads.insert(reads.end(), all.end() - ending, all.end());
    }
    return reads;
}

void BM_FrameFreshReads(benchmark::State &state)
{
    const int mb = int(state.range(0));
    frameReads(state, freshReads(mb), oneMessage(mb).first.size());
}
BENCHMARK(BM_FrameFreshReads)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// Its anchor: the same reads copied once into a string of the exact size.
void BM_JoinFreshReads(benchmark::State &state)
{
    const int mb = int(state.range(0));
    joinReads(state, freshReads(mb), oneMessage(mb).first.size());
}
BENCHMARK(BM_JoinFreshReads)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// The same messages landing in memory the process has not touched since,
// as a login's phonebook finds it after the last login's went back to the
// system: every run pays for the pages the message takes.
void BM_FrameFreshMemory(benchmark::State &state)
{
    const int mb = int(state.range(0));
    frameReads(state, freshReads(mb), oneMessage(mb).first.size(), true);
}
BENCHMARK(BM_FrameFreshMemory)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// Its anchor: the same reads copied once into fresh memory of the exact size.
void BM_JoinFreshMemory(benchmark::State &state)
{
    const int mb = int(state.range(0));
    joinReads(state, freshReads(mb), oneMessage(mb).first.size(), true);
}
BENCHMARK(BM_JoinFreshMemory)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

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

void summary(const BenchReport &r)
{
    const Stream &s = stream();
    const auto mibPerSecond = [&](const char *name) {
        const double seconds = r.seconds(name);
        return seconds > 0 ? s.bytes.size() / seconds / MiB : 0.0;
    };
    const double whole = mibPerSecond("BM_FrameOnePiece");
    const double chunked = mibPerSecond("BM_FrameChunked1KiB");
    const double scan = mibPerSecond("BM_IndexOfScan");
    const double floor = mibPerSecond("BM_MemchrFloor");
    char title[160];
    std::snprintf(title,
                  sizeof title,
                  "Framing %.1f MiB of CTI messages (%d messages), MiB/s, median of %d",
                  s.bytes.size() / double(MiB),
                  s.messages,
                  r.repetitions("BM_FrameChunked1KiB"));
    r.heading(title);
    r.figure("one piece", whole, "MiB/s");
    r.figure("1 KiB chunks", chunked, "MiB/s");
    r.figure("anchor: QByteArray::indexOf scan", scan, "MiB/s");
    r.figure("floor: memchr", floor, "MiB/s");
    r.ratio("one piece / indexOf scan", whole, scan, BenchReport::AtLeast, 0.6);
    r.ratio("1 KiB chunks / indexOf scan", chunked, scan, BenchReport::AtLeast, 0.6);
    r.ratio("1 KiB chunks / memchr", chunked, floor);
    r.ratio("1 KiB chunks / one piece", chunked, whole);

    r.heading("Framing in 1 KiB chunks: ns per byte (flat = linear)");
    for (int mib : {16, 64, 256}) {
        const std::string name = "BM_FrameStreamSize/" + std::to_string(mib);
        r.figure("stream of " + std::to_string(mib) + " MiB", r.counter(name, "ns_per_byte"), "ns/byte");
    }
    r.ratio("256 MiB / 16 MiB per byte",
            r.counter("BM_FrameStreamSize/256", "ns_per_byte"),
            r.counter("BM_FrameStreamSize/16", "ns_per_byte"));
    // One table per way of reading: the framer and its join anchor at each
    // size, then how the time per byte grows from 1 MB to 16 MB.
    const auto bySize = [&](const std::string &reads,
                            const char *framer,
                            const char *anchor,
                            std::initializer_list<int> mbs,
                            const std::string &prefix) {
        const auto nsPerByte = [&](const char *name, int mb) {
            return r.counter(std::string(name) + "/" + std::to_string(mb), "ns_per_byte");
        };
        std::printf("  %-28s %12s %12s %8s\n", (reads + ", ns/byte").c_str(), "framer", "anchor: join", "ratio");
        for (int mb : mbs) {
            const double frame = nsPerByte(framer, mb);
            const double join = nsPerByte(anchor, mb);
            std::printf("  %-28s %12.3f %12.3f %8.2f\n",
                        (std::to_string(mb) + " MB (" + std::to_string(mb) + "x)").c_str(),
                        frame,
                        join,
                        join > 0 ? frame / join : 0.0);
        }
        r.ratio(prefix + "16 MB / 1 MB message per byte",
                nsPerByte(framer, 16),
                nsPerByte(framer, 1),
                BenchReport::AtMost,
                1.5);
        r.ratio("anchor: " + prefix + "16 MB / 1 MB join per byte", nsPerByte(anchor, 16), nsPerByte(anchor, 1));
        r.ratio(prefix + "16 MB / 1 MB of framer / join",
                nsPerByte(framer, 16) / nsPerByte(anchor, 16),
                nsPerByte(framer, 1) / nsPerByte(anchor, 1));
    };
    bySize("one message", "BM_FrameOneMessage", "BM_JoinOneMessage", {1, 2, 4, 8, 16}, "");
    bySize("fresh reads", "BM_FrameFreshReads", "BM_JoinFreshReads", {1, 4, 16}, "fresh reads: ");
    bySize("fresh memory", "BM_FrameFreshMemory", "BM_JoinFreshMemory", {1, 4, 16}, "fresh memory: ");

    r.heading("Extractors on one phonebook reply: ns per character (flat = one pass)");
    std::printf("  %-10s %12s %12s %12s %12s\n", "size", "one pass", "getTagValue", "decoded", "tagsValues");
    for (int size : {512 * 1024, 1024 * 1024, 2048 * 1024, 4096 * 1024, 5 * 1000 * 1000, 8192 * 1024}) {
        const double chars = phonebookText(size).size();
        const auto perChar = [&](const char *name) {
            return r.seconds(std::string(name) + "/" + std::to_string(size)) * 1e9 / chars;
        };
        std::printf("  %-10d %12.3f %12.3f %12.3f %12.3f\n",
                    size,
                    perChar("BM_OnePassReference"),
                    perChar("BM_GetTagValue"),
                    perChar("BM_GetDecodedTagValue"),
                    perChar("BM_GetTagsValues"));
    }
}

} // namespace

int main(int argc, char **argv)
{
    return BenchReport::run(argc, argv, summary);
}
