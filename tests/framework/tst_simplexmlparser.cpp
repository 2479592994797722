/*
 * Checks a parser that cuts a character stream into messages between a root element's tags, and
 * the static helpers that pull values, attributes and entities out of one message. The framer
 * tests feed text through addData in varied chunks and compare the signals, in order, and the text
 * left in the buffer with a table or with ReferenceFramer, a slow model that searches again from
 * the start. Other framer tests cover memory use, slots that call back into the parser, and the
 * buffer limit. The helper tests are tables of input and exact output. Each test builds its own
 * parser, and rootTag is set before the first addData.
 */
#include "SimpleXmlParser.h"

#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

using Attributes = QMap<QString, QString>;

namespace
{

// The fixtures spell this tag out in their literals, and several tests count on its length:
// "<ZCTI>" takes 6 characters and "</ZCTI>" 7, which is where sums such as total + 13 come from.
const QString Root = QStringLiteral("ZCTI");

// Records what a framer reports, draining the queue the way the CTI
// session's dispatcher does: "M:<message>" and "E:<error>".
struct Recorder {
    // Connect before the first addData, or early signals are lost. The lambdas keep a pointer to
    // this recorder and a reference to the parser, so the recorder must not be copied or moved and
    // has to stay alive as long as data is being fed.
    explicit Recorder(SimpleXmlParser &parser)
    {
        // A connection to a lambda without a context object runs directly inside the emit, so an
        // entry is in the list before addData returns. One message is taken for one signal, which
        // leaves the queue empty when the two match up.
        QObject::connect(&parser, &SimpleXmlParser::messageCompleted, [this, &parser] {
            events << QStringLiteral("M:") + parser.getNextMessage();
        });
        QObject::connect(&parser, &SimpleXmlParser::parseErrorFound, [this](SimpleXmlParser::ParseErrorEnumType error) {
            events << QStringLiteral("E:") + QString::number(error);
        });
    }
    QStringList events;
};

// The framing rules written the plain way: search both tags from the start
// of the buffer after every change.
struct ReferenceFramer {
    // Each pass handles the first opening tag o and the first closing tag c, and needs both to
    // decide anything. For "<ZCTI><ZCTI>x</ZCTI>" it finds o = 0, next = 6 and c = 13, reports an
    // error and keeps the text from 6 on; the second pass then finds o = 0 and c = 7 and reports
    // the message. No size limit is modelled, so compare it only with streams that stay under the
    // parser's.
    void addData(const QString &data)
    {
        buffer += data;
        const QString open = QLatin1Char('<') + Root + QLatin1Char('>');
        const QString close = QLatin1String("</") + Root + QLatin1Char('>');
        // Every branch that goes on removes at least one character, because next, c + close.size()
        // and, in the last branch, o are above zero. That is what ends the loop.
        while (!buffer.isEmpty()) {
            const int o = buffer.indexOf(open);
            const int c = buffer.indexOf(close);
            if (c < 0 || o < 0)
                return;
            // Searching from o + 1 skips the tag just found. A second opening tag counts only when
            // it stands before the closing tag; one behind it belongs to the next message.
            const int next = buffer.indexOf(open, o + 1);
            if (o < c && next >= 0 && next < c) {
                // the open message was cut short by a new one
                buffer = buffer.mid(next);
                events << QStringLiteral("E:0");
            } else if (o < c) {
                // The message starts at o, so text in front of the opening tag disappears without
                // an error.
                events << QStringLiteral("M:") + buffer.mid(o, c + close.size() - o);
                buffer = buffer.mid(c + close.size());
            } else {
                // Here the closing tag comes first. Cutting at o removes all stray closing tags
                // before the opening one in a single step, so "x</ZCTI>y</ZCTI><ZCTI>" gives one
                // error and not two.
                buffer = buffer.mid(o);
                events << QStringLiteral("E:0");
            }
        }
    }
    QString buffer;
    QStringList events;
};

// The AnonHugePages of the mapping that holds `address`, in kB; -1 when
// /proc/self/smaps does not list it.
qint64 hugePagesAt(const void *address)
{
    // Reads the mappings one after another: a header line with an address range, then the fields
    // of that mapping. The result covers the whole mapping and not just the page at the address.
    // An unreadable file gives -1 as well, which callers testing for >= 2048 treat as no huge
    // page.
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    const quintptr at = quintptr(address);
    bool inside = false;
    // A blank line would still carry its newline, so an empty result means the end of the data.
    for (QByteArray line = smaps.readLine(); !line.isEmpty(); line = smaps.readLine()) {
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        // A header looks like "start-end perms ...", with a dash before the first space. A field
        // line that happens to have this shape fails the hexadecimal parse below and leaves the
        // current mapping unchanged.
        if (dash > 0 && space > dash && !line.startsWith("AnonHugePages:")) {
            bool okStart = false;
            bool okEnd = false;
            const quintptr start = line.left(dash).toULongLong(&okStart, 16);
            const quintptr end = line.mid(dash + 1, space - dash - 1).toULongLong(&okEnd, 16);
            if (okStart && okEnd) {
                // The end address is exclusive. The flag stays set over the following field lines
                // until the next header decides again.
                inside = start <= at && at < end;
                continue;
            }
        }
        // sizeof counts the terminating zero, hence the - 1. From "AnonHugePages:   2048 kB" the
        // rest trims to "2048 kB", and its first word gives 2048.
        if (inside && line.startsWith("AnonHugePages:"))
            return line.mid(int(sizeof("AnonHugePages:")) - 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Whether the system hands out a huge page on request right now: a region
// of our own, advised and written, and what smaps says of it.
bool hugePagesOnRequest()
{
#if defined(MADV_HUGEPAGE)
    // Three times the page size leaves room for alignment: rounding up moves the start by less
    // than 2 MiB, so a full aligned 2 MiB still fits inside the 6 MiB region.
    const size_t huge = 2 * 1024 * 1024;
    const size_t size = 3 * huge;
    void *region = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED)
        return false;
    // Rounds up to the next 2 MiB boundary, which works because the size is a power of two:
    // 0x7f0000101000 becomes 0x7f0000200000, and an address already on a boundary stays put.
    char *aligned = reinterpret_cast<char *>((quintptr(region) + huge - 1) & ~quintptr(huge - 1));
    bool granted = madvise(aligned, huge, MADV_HUGEPAGE) == 0;
    if (granted) {
        // Anonymous memory gets its pages on first write, so the advice has to come before this
        // and the measurement after it.
        memset(aligned, 1, huge);
        // 2048 kB is one page of 2 MiB. A successful madvise is no more than an accepted request,
        // so smaps has the final word.
        granted = hugePagesAt(aligned + huge / 2) >= 2048;
    }
    // Takes the address mmap returned, not the aligned one, so that the whole region goes back.
    munmap(region, size);
    return granted;
#else
    return false;
#endif
}

// The last chunk holds whatever is left, and an empty text gives an empty list. The size must be
// above zero or the loop would not advance. It counts UTF-16 units, so a chunk edge may fall
// inside a surrogate pair.
QStringList chunksOf(const QString &text, int size)
{
    QStringList chunks;
    for (int i = 0; i < text.size(); i += size)
        chunks << text.mid(i, size);
    return chunks;
}

} // namespace

// Qt Test calls the private slots in the order declared and runs a test once for each row of the
// slot with the same name plus _data. The column names given there must match the QFETCH names in
// the test, and so must their types.
class TestSimpleXmlParser : public QObject
{
    Q_OBJECT

private slots:
    // framer
    void framing_data();
    void framing();
    void framingMatchesPlainRulesForAnyChunking();
    void longMessagesCutAnywhere();
    void longMessagesOfChangingSize();
    void manyMessagesInOneChunk();
    void memoryBackDownAfterLongMessage();
    void longMessageOnHugePages();
    void notifyModes_data();
    void notifyModes();
    void queueAndBuffer();
    void slotEmptiesBufferWhileFraming();
    void slotAddsDataWhileFraming_data();
    void slotAddsDataWhileFraming();
    void maxBufferSize_data();
    void maxBufferSize();
    void boundHitInsideLongChunks();
    void droppedText();
    void defaultMaxBufferSize();

    // extractors and codecs
    void getTagValue_data();
    void getTagValue();
    void getDecodedTagValue_data();
    void getDecodedTagValue();
    void getTagsValues_data();
    void getTagsValues();
    void findStartTagDelimiters_data();
    void findStartTagDelimiters();
    void getTagProperties_data();
    void getTagProperties();
    void getTagsProperties();
    void unquoteString_data();
    void unquoteString();
    void decodeEntities_data();
    void decodeEntities();
    void encodeEntities_data();
    void encodeEntities();
    void entitiesRoundTrip_data();
    void entitiesRoundTrip();
    void selfChecks();
};

// ---------------------------------------------------------------- framer

void TestSimpleXmlParser::framing_data()
{
    // Rows stream their values in the order in which the columns are added, so a new column
    // changes all the rows below.
    QTest::addColumn<QString>("rootTag");
    QTest::addColumn<QStringList>("chunks");
    // "|" marks the return of each addData call.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("rest");

    const QString m1 = QStringLiteral("<ZCTI><A>1</A></ZCTI>");
    QTest::newRow("one message") << Root << QStringList{m1}
                                 << QStringList{QStringLiteral("M:") + m1, QStringLiteral("|")} << "";
    QTest::newRow("split in two") << Root << QStringList{QStringLiteral("<ZCTI><A>1</A>"), QStringLiteral("</ZCTI>")}
                                  << QStringList{QStringLiteral("|"), QStringLiteral("M:") + m1, QStringLiteral("|")}
                                  << "";
    QTest::newRow("closing tag split") << Root
                                       << QStringList{QStringLiteral("<ZCTI><A>1</A></ZC"), QStringLiteral("TI>")}
                                       << QStringList{QStringLiteral("|"),
                                                      QStringLiteral("M:") + m1,
                                                      QStringLiteral("|")}
                                       << "";
    // No tag is recognised in the first call, so the framer has to keep "<ZC" and join it with
    // what follows.
    QTest::newRow("opening tag split") << Root
                                       << QStringList{QStringLiteral("<ZC"), QStringLiteral("TI><A>1</A></ZCTI>")}
                                       << QStringList{QStringLiteral("|"),
                                                      QStringLiteral("M:") + m1,
                                                      QStringLiteral("|")}
                                       << "";
    // m1 has 21 characters, so the first 20 calls return with nothing reported and the 21st
    // reports the message before it returns.
    QStringList oneByOne;
    for (int i = 0; i < m1.size() - 1; ++i)
        oneByOne << QStringLiteral("|");
    oneByOne << QStringLiteral("M:") + m1 << QStringLiteral("|");
    QTest::newRow("one character per call") << Root << chunksOf(m1, 1) << oneByOne << "";
    QTest::newRow("empty chunk")
        << Root << QStringList{QStringLiteral("<ZCTI>"), QStringLiteral(""), QStringLiteral("</ZCTI>")}
        << QStringList{QStringLiteral("|"), QStringLiteral("|"), QStringLiteral("M:<ZCTI></ZCTI>"), QStringLiteral("|")}
        << "";
    QTest::newRow("two in one call") << Root << QStringList{QStringLiteral("<ZCTI>2</ZCTI><ZCTI>3</ZCTI>")}
                                     << QStringList{QStringLiteral("M:<ZCTI>2</ZCTI>"),
                                                    QStringLiteral("M:<ZCTI>3</ZCTI>"),
                                                    QStringLiteral("|")}
                                     << "";
    QTest::newRow("message then start of the next")
        << Root << QStringList{QStringLiteral("<ZCTI>1</ZCTI><ZCTI>2")}
        << QStringList{QStringLiteral("M:<ZCTI>1</ZCTI>"), QStringLiteral("|")} << "<ZCTI>2";
    QTest::newRow("text before the root dropped silently")
        << Root << QStringList{QStringLiteral("\n<ZCTI>4</ZCTI>")}
        << QStringList{QStringLiteral("M:<ZCTI>4</ZCTI>"), QStringLiteral("|")} << "";
    // The break between the messages goes when the second is framed, while the last one stays in
    // the buffer: no later message has come to push it out.
    QTest::newRow("line breaks between messages")
        << Root << QStringList{QStringLiteral("<ZCTI>1</ZCTI>\r\n<ZCTI>2</ZCTI>\n")}
        << QStringList{QStringLiteral("M:<ZCTI>1</ZCTI>"), QStringLiteral("M:<ZCTI>2</ZCTI>"), QStringLiteral("|")}
        << "\n";
    QTest::newRow("stray closing tag then a message")
        << Root << QStringList{QStringLiteral("</ZCTI><ZCTI>5</ZCTI>")}
        << QStringList{QStringLiteral("E:0"), QStringLiteral("M:<ZCTI>5</ZCTI>"), QStringLiteral("|")} << "";
    QTest::newRow("several stray closing tags are one discard")
        << Root << QStringList{QStringLiteral("x</ZCTI>y</ZCTI><ZCTI>5</ZCTI>")}
        << QStringList{QStringLiteral("E:0"), QStringLiteral("M:<ZCTI>5</ZCTI>"), QStringLiteral("|")} << "";
    // The error is raised at the third call. Without an opening tag the framer cannot tell where
    // good text resumes, so it holds "junk</ZCTI>more" and reports nothing until then.
    QTest::newRow("stray closing tag waits for an opening tag") << Root
                                                                << QStringList{QStringLiteral("junk</ZCTI>"),
                                                                               QStringLiteral("more"),
                                                                               QStringLiteral("<ZCTI>x"),
                                                                               QStringLiteral("</ZCTI>")}
                                                                << QStringList{QStringLiteral("|"),
                                                                               QStringLiteral("|"),
                                                                               QStringLiteral("E:0"),
                                                                               QStringLiteral("|"),
                                                                               QStringLiteral("M:<ZCTI>x</ZCTI>"),
                                                                               QStringLiteral("|")}
                                                                << "";
    QTest::newRow("stray closing tag kept without opening tag")
        << Root << QStringList{QStringLiteral("<ZCTI>1</ZCTI></ZCTI>")}
        << QStringList{QStringLiteral("M:<ZCTI>1</ZCTI>"), QStringLiteral("|")} << "</ZCTI>";
    // An opening tag matches only in its exact form. With the attribute it is ordinary text, which
    // turns its closing tag into a stray one that is reported when "<ZCTI>7" arrives.
    QTest::newRow("root with attributes never framed")
        << Root << QStringList{QStringLiteral("<ZCTI a=\"1\">6</ZCTI>"), QStringLiteral("<ZCTI>7</ZCTI>")}
        << QStringList{QStringLiteral("|"),
                       QStringLiteral("E:0"),
                       QStringLiteral("M:<ZCTI>7</ZCTI>"),
                       QStringLiteral("|")}
        << "";
    QTest::newRow("root with white space never framed") << Root << QStringList{QStringLiteral("<ZCTI >6</ZCTI>")}
                                                        << QStringList{QStringLiteral("|")} << "<ZCTI >6</ZCTI>";
    QTest::newRow("a new opening tag drops the open message")
        << Root << QStringList{QStringLiteral("<ZCTI><ZCTI>x</ZCTI></ZCTI>")}
        << QStringList{QStringLiteral("E:0"), QStringLiteral("M:<ZCTI>x</ZCTI>"), QStringLiteral("|")} << "</ZCTI>";
    // Three opening tags are buffered after the third call but nothing is reported, because errors
    // too wait for a closing tag. The fourth call supplies it and so brings both errors and both
    // messages.
    QTest::newRow("cut messages, then a whole one in pieces")
        << Root
        << QStringList{QStringLiteral("<ZCTI><Uid>cut1</Uid>"),
                       QStringLiteral("<ZCTI><Uid>cut2</Uid><ZC"),
                       QStringLiteral("TI><Uid>7</Uid></ZC"),
                       QStringLiteral("TI><ZCTI>8</ZCTI>")}
        << QStringList{QStringLiteral("|"),
                       QStringLiteral("|"),
                       QStringLiteral("|"),
                       QStringLiteral("E:0"),
                       QStringLiteral("E:0"),
                       QStringLiteral("M:<ZCTI><Uid>7</Uid></ZCTI>"),
                       QStringLiteral("M:<ZCTI>8</ZCTI>"),
                       QStringLiteral("|")}
        << "";
    QTest::newRow("case-sensitive root") << Root << QStringList{QStringLiteral("<zcti>x</zcti>")}
                                         << QStringList{QStringLiteral("|")} << "<zcti>x</zcti>";
    QTest::newRow("updater root") << QStringLiteral("MVUPFW")
                                  << QStringList{QStringLiteral("<MVUPFW><V>1</V></MVUPFW><ZCTI>")}
                                  << QStringList{QStringLiteral("M:<MVUPFW><V>1</V></MVUPFW>"), QStringLiteral("|")}
                                  << "<ZCTI>";
    // U+5A5A, U+015A and U+5A00 hold the byte of 'Z' in either half.
    const QString lookalikes = QString::fromUtf8("婚ŚĀ娀").repeated(5);
    // The search must compare whole 16-bit characters. A match on a single byte would mistake
    // these letters for part of a tag; the message has to come out with them intact and the text
    // behind it has to stay in the buffer.
    QTest::newRow("characters sharing a byte with the root's first letter")
        << Root
        << QStringList{lookalikes + QStringLiteral("<ZCTI>") + lookalikes + QString::fromUtf8("婚</ZCTI>婚<ZCTI>x")}
        << QStringList{QStringLiteral("M:<ZCTI>") + lookalikes + QString::fromUtf8("婚</ZCTI>"), QStringLiteral("|")}
        << QString::fromUtf8("婚<ZCTI>x");
    const QString wide = QString::fromUtf8("<ZCTI><N>Società 😀</N></ZCTI>");
    QTest::newRow("non-ASCII text split inside a surrogate pair")
        << Root << QStringList{wide.left(20), wide.mid(20)}
        << QStringList{QStringLiteral("|"), QStringLiteral("M:") + wide, QStringLiteral("|")} << "";
}

// The "|" added after each call shows in which call an event was raised, not just the overall
// order. The queue must be empty at the end, as the recorder takes one message for each signal.
void TestSimpleXmlParser::framing()
{
    QFETCH(QString, rootTag);
    QFETCH(QStringList, chunks);
    QFETCH(QStringList, events);
    QFETCH(QString, rest);

    SimpleXmlParser parser;
    parser.rootTag = rootTag;
    Recorder recorder(parser);
    for (const QString &chunk : chunks) {
        parser.addData(chunk);
        recorder.events << QStringLiteral("|");
    }
    QCOMPARE(recorder.events, events);
    QCOMPARE(parser.getCurrentBuffer(), rest);
    QVERIFY(!parser.hasPendingMessages());
}

// The framer resumes its searches where the last call stopped; whatever the
// cut, it must report exactly what the plain rules report.
void TestSimpleXmlParser::framingMatchesPlainRulesForAnyChunking()
{
    // Whole tags are listed twice to come up more often. The pieces can combine into tags, as
    // "<ZC" and "TI>" do, or into near-tags, and the wide characters include some that share a
    // byte with 'Z'.
    static const char *const tokens[] = {
        "<ZCTI>",
        "</ZCTI>",
        "<ZCTI>",
        "</ZCTI>",
        "<ZCTI a=\"1\">",
        "<ZCTI/>",
        "<ZC",
        "TI>",
        "</ZC",
        "<Uid>7</Uid>",
        "x",
        "\n",
        "&amp;",
        "é",
        "婚",
        "Ś",
        "<",
        "/",
    };
    const int tokenCount = int(sizeof tokens / sizeof *tokens);
    // A fixed seed gives the same 400 streams each run, so a failing round can be repeated. The
    // upper bound of bounded is exclusive: lengths run from 1 to 59 tokens and chunks from 1 to 23
    // characters.
    QRandomGenerator random(20240131);
    for (int round = 0; round < 400; ++round) {
        QString stream;
        const int length = random.bounded(1, 60);
        for (int i = 0; i < length; ++i)
            stream += QString::fromUtf8(tokens[random.bounded(tokenCount)]);

        SimpleXmlParser parser;
        parser.rootTag = Root;
        Recorder recorder(parser);
        ReferenceFramer reference;
        for (int pos = 0; pos < stream.size();) {
            const int size = random.bounded(1, 24);
            const QString chunk = stream.mid(pos, size);
            parser.addData(chunk);
            reference.addData(chunk);
            // May step past the end of the stream; mid has then returned the shorter remainder and
            // the loop stops.
            pos += size;
            // Comparing the buffers after each call points to the chunk where the two first
            // disagree. The events are compared once the stream is through.
            QCOMPARE(parser.getCurrentBuffer(), reference.buffer);
        }
        QCOMPARE(recorder.events, reference.events);
    }
}

// Long messages arrive in many chunks and are joined once, or are written
// into the room taken after an earlier long message: a tag cut at any place
// across a chunk edge, or a near-tag, must frame as the plain rules do.
void TestSimpleXmlParser::longMessagesCutAnywhere()
{
    const QString filler = QString(70 * 1024, QLatin1Char('f'));
    // By the plain rules this gives, in order, the long message up to the first exact closing tag,
    // then x, then an error because the message with 3000 filler characters is cut short by a new
    // opening tag, then y, with "z" left over. "<ZC" and "</ZCT" are beginnings of tags that do
    // not continue as one.
    const QString tail = QStringLiteral("<ZC</ZCT<ZCTI a=\"1\">&amp;</ZCTI><ZCTI>x</ZCTI><ZCTI>") + filler.left(3000)
        + QStringLiteral("<ZCTI>y</ZCTI>z");
    const QString stream = QStringLiteral("\n<ZCTI>") + filler + tail;
    const int tailStart = stream.size() - tail.size();
    // Sent first when roomTaken is set, so that the stream under test follows a long message that
    // has already been framed.
    const QString earlier =
        QStringLiteral("<ZCTI>") + QString(100 * 1024, QLatin1Char('e')) + QStringLiteral("</ZCTI>");
    for (bool roomTaken : {false, true}) {
        for (int chunk : {1024, 4096}) {
            // The 48 cuts start 8 characters before the tail and reach offset 39 in it. The first
            // exact closing tag lies at offsets 25 to 31 and the next opening tag at 32 to 37, so
            // both are cut at each of their characters.
            for (int cut = tailStart - 8; cut < tailStart + 40; ++cut) {
                SimpleXmlParser parser;
                parser.rootTag = Root;
                Recorder recorder(parser);
                ReferenceFramer reference;
                // Chunks up to `cut`, then the rest in two pieces, or in
                // pieces too short to hold a whole tag.
                QStringList parts = chunksOf(stream.left(cut), chunk);
                const QString rest = stream.mid(cut);
                if (roomTaken) {
                    // Five characters are fewer than the 6 of the opening tag and the 7 of the
                    // closing one, so a tag in this part is put together from two or more calls.
                    parts = chunksOf(earlier, chunk) + parts + chunksOf(rest, 5);
                    // The model gets all the text in one call, since searching again from the
                    // start for each tiny piece would be slow. Its events do not depend on the
                    // chunking, because each decision rests on the first tags in the text.
                    reference.addData(earlier + stream);
                } else {
                    parts << rest.left(rest.size() / 2) << rest.mid(rest.size() / 2);
                }
                for (const QString &part : parts) {
                    parser.addData(part);
                    if (!roomTaken)
                        reference.addData(part);
                }
                QCOMPARE(recorder.events, reference.events);
                QCOMPARE(parser.getCurrentBuffer(), reference.buffer);
            }
        }
    }
}

// Long messages one after another in 1 KiB reads, each shorter or longer
// than the one before: each comes out whole, with no more room than its
// own text, whatever room the framer took for it.
void TestSimpleXmlParser::longMessagesOfChangingSize()
{
    SimpleXmlParser parser;
    parser.rootTag = Root;
    QStringList seen;
    QList<int> room;
    // The spare room is measured on the message as delivered, before the parser gets more data.
    // Both lists receive one entry per message, so the same index fits them and the sizes.
    connect(&parser, &SimpleXmlParser::messageCompleted, [&] {
        const QString msg = parser.getNextMessage();
        seen << msg;
        room << int(msg.capacity() - msg.size());
    });
    QStringList expected;
    QString stream;
    // The order matters: a short message after a long one shows whether leftover room is handed
    // on, three characters more than the last one needs slightly more room, and 500 KiB needs far
    // more.
    const QList<int> sizes = {300 * 1024, 40 * 1024, 40 * 1024 + 3, 500 * 1024, 33 * 1024};
    for (int i = 0; i < sizes.size(); ++i) {
        // A different letter for each message makes text carried over from an earlier one visible
        // in the comparison.
        expected << QStringLiteral("<ZCTI>") + QString(sizes[i], QLatin1Char(char('a' + i)))
                + QStringLiteral("</ZCTI>");
        stream += expected.last();
        if (i % 2 == 1)
            stream += QLatin1Char('\n');
    }
    stream += QStringLiteral("<ZCTI>open");
    for (const QString &chunk : chunksOf(stream, 1024))
        parser.addData(chunk);
    QCOMPARE(seen, expected);
    // The comparison above has proved that there are five entries. The allowance is half the text
    // plus 64: for 33 * 1024 = 33792 characters that is 16960, while keeping the room of the 500
    // KiB message would leave over 478000 unused.
    for (int i = 0; i < sizes.size(); ++i)
        QVERIFY2(room[i] <= sizes[i] / 2 + 64, qPrintable(QString::number(room[i])));
    QCOMPARE(parser.getCurrentBuffer(), QStringLiteral("<ZCTI>open"));
}

// Frames 20000 short messages from a single call that also finishes a long open message and ends
// in the middle of a closing tag. What was framed must leave the buffer completely and the
// unfinished end must stay.
void TestSimpleXmlParser::manyMessagesInOneChunk()
{
    QString chunk;
    QStringList expected;
    for (int i = 0; i < 20000; ++i) {
        const QString msg = QStringLiteral("<ZCTI>") + QString::number(i) + QStringLiteral("</ZCTI>");
        expected << QStringLiteral("M:") + msg;
        chunk += msg;
        // A line break after each third message mixes directly adjoining messages with separated
        // ones.
        if (i % 3 == 0)
            chunk += QLatin1Char('\n');
    }
    SimpleXmlParser parser;
    parser.rootTag = Root;
    Recorder recorder(parser);
    // Cut inside the last message's closing tag, with a long open message ahead.
    parser.addData(QStringLiteral("<ZCTI>") + QString(40 * 1024, QLatin1Char('a')));
    parser.addData(QStringLiteral("</ZC"));
    parser.addData(QStringLiteral("TI>") + chunk + QStringLiteral("<ZCTI>t</ZC"));
    // The extra event is the long message of 40 KiB, which is closed first and is therefore
    // skipped by mid(1).
    QCOMPARE(recorder.events.size(), expected.size() + 1);
    QCOMPARE(recorder.events.mid(1), expected);
    QCOMPARE(parser.getCurrentBuffer(), QStringLiteral("<ZCTI>t</ZC"));
}

// After a long message the framer holds no more than a short one leaves.
void TestSimpleXmlParser::memoryBackDownAfterLongMessage()
{
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 33)
    // Adds the heap bytes in use and the bytes in separately mapped blocks. glibc serves large
    // requests by mapping, so the heap figure alone could miss the buffer of a long message.
    const auto inUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return qint64(info.uordblks + info.hblkhd);
    };
    SimpleXmlParser parser;
    parser.rootTag = Root;
    qint64 delivered = 0;
    // Only the length is kept. Storing the message would hold its memory and spoil the
    // measurement.
    connect(&parser, &SimpleXmlParser::messageCompleted, [&] {
        delivered += parser.getNextMessage().size();
    });
    // A short message goes through before the first reading, so that what the parser and the
    // connection set up on first use is not counted as growth.
    parser.addData(QStringLiteral("<ZCTI>warm</ZCTI>"));
    const qint64 before = inUse();
    const int total = 15 * 1024 * 1024; // 30 MB of text
    parser.addData(QStringLiteral("<ZCTI>"));
    // 15 * 1024 / 16 = 960 chunks. At two bytes per character the open message grows to about 30
    // MB before the closing tag comes.
    for (int sent = 0; sent < total; sent += 16 * 1024)
        parser.addData(QString(16 * 1024, QLatin1Char('p')));
    parser.addData(QStringLiteral("</ZCTI><ZCTI>next"));
    // Guards against an empty success: had the long message been dropped, memory would be low as
    // well.
    QVERIFY(delivered > total);
    QCOMPARE(parser.getCurrentBuffer(), QStringLiteral("<ZCTI>next"));
    QVERIFY2(inUse() - before < 1024 * 1024, qPrintable(QString::number(inUse() - before)));
#else
    QSKIP("needs glibc's heap statistics");
#endif
}

// A long message is written into huge pages where the system hands them
// out on request: the first one, joined from its chunks, and the next one,
// written into the room taken for it.
void TestSimpleXmlParser::longMessageOnHugePages()
{
#if defined(__GLIBC__)
    malloc_trim(0); // what earlier tests freed is not handed out again already faulted in
#endif
    // Without huge pages at this moment the test says nothing about the parser, so it is skipped
    // rather than failed.
    if (!hugePagesOnRequest())
        QSKIP("the system hands out no huge pages on request now");
    SimpleXmlParser parser;
    parser.rootTag = Root;
    QList<qint64> huge;
    QList<int> sizes;
    // The figure has to be read while msg still holds the memory. The middle of the text is probed
    // because it lies well inside the block, away from edges that need not fall on a huge page,
    // and constData does not make a copy.
    connect(&parser, &SimpleXmlParser::messageCompleted, [&] {
        const QString msg = parser.getNextMessage();
        sizes << int(msg.size());
        huge << hugePagesAt(msg.constData() + msg.size() / 2);
    });
    const QString filler(16 * 1024, QLatin1Char('p'));
    const int total = 8 * 1024 * 1024; // 16 MiB of text
    // Two rounds on one parser reach both ways of storing a long message. Each sends 512 chunks of
    // 16 KiB between the tags.
    for (int round = 0; round < 2; ++round) {
        parser.addData(QStringLiteral("<ZCTI>"));
        for (int sent = 0; sent < total; sent += filler.size())
            parser.addData(filler);
        parser.addData(QStringLiteral("</ZCTI>"));
    }
    // The tags add 6 + 7 = 13 characters. Checking the sizes first also makes sure that huge has
    // two entries to index.
    QCOMPARE(sizes, QList<int>({total + 13, total + 13}));
    for (int round = 0; round < 2; ++round)
        QVERIFY2(huge[round] >= 2048,
                 qPrintable(QStringLiteral("round %1: AnonHugePages %2 kB").arg(round).arg(huge[round])));
}

// Modes 0 to 3 choose which signals go out and whether the message is queued: mode 2 alone hands
// it over just through the signal, and mode 3 sends messageCompleted before parsedMessage. A value
// outside that range, such as 4 or -1, still queues the message but tells nobody.
void TestSimpleXmlParser::notifyModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("queued");
    QTest::addColumn<QStringList>("signalsSeen");

    const QString m = QStringLiteral("<ZCTI>1</ZCTI>");
    QTest::newRow("0") << 0 << true << QStringList{QStringLiteral("completed")};
    QTest::newRow("1") << 1 << true << QStringList{QStringLiteral("parsed:") + m};
    QTest::newRow("2") << 2 << false << QStringList{QStringLiteral("parsed:") + m};
    QTest::newRow("3") << 3 << true << QStringList{QStringLiteral("completed"), QStringLiteral("parsed:") + m};
    QTest::newRow("4") << 4 << true << QStringList{};
    QTest::newRow("-1") << -1 << true << QStringList{};
}

void TestSimpleXmlParser::notifyModes()
{
    QFETCH(int, mode);
    QFETCH(bool, queued);
    QFETCH(QStringList, signalsSeen);

    SimpleXmlParser parser;
    parser.rootTag = Root;
    parser.notifyMode = mode;
    QStringList seen;
    connect(&parser, &SimpleXmlParser::messageCompleted, [&seen] {
        seen << QStringLiteral("completed");
    });
    connect(&parser, &SimpleXmlParser::parsedMessage, [&seen](const QString &msg) {
        seen << QStringLiteral("parsed:") + msg;
    });
    parser.addData(QStringLiteral("<ZCTI>1</ZCTI>"));
    QCOMPARE(seen, signalsSeen);
    // Has to come before getNextMessage, which takes the message out of the queue.
    QCOMPARE(parser.hasPendingMessages(), queued);
    QCOMPARE(parser.getNextMessage(), queued ? QStringLiteral("<ZCTI>1</ZCTI>") : QString());
}

// Framed messages wait in a queue, unframed text in the buffer, and the two are cleared
// separately. Messages come out in the order they were framed, and asking an empty queue gives an
// empty string.
void TestSimpleXmlParser::queueAndBuffer()
{
    SimpleXmlParser parser;
    parser.rootTag = Root;
    QVERIFY(!parser.hasPendingMessages());
    QCOMPARE(parser.getNextMessage(), QString());

    QSignalSpy completed(&parser, &SimpleXmlParser::messageCompleted);
    parser.addData(QStringLiteral("<ZCTI>1</ZCTI><ZCTI>2</ZCTI><ZCTI>3"));
    QCOMPARE(completed.count(), 2);
    QCOMPARE(parser.getCurrentBuffer(), QStringLiteral("<ZCTI>3"));

    // Dropping the unframed text leaves the queue alone.
    parser.emptyBuffer();
    QCOMPARE(parser.getCurrentBuffer(), QString());
    // The opening tag of message 3 went with the buffer, so this closing tag completes nothing and
    // the count stays at 2.
    parser.addData(QStringLiteral("</ZCTI>"));
    QCOMPARE(completed.count(), 2);
    QCOMPARE(parser.getNextMessage(), QStringLiteral("<ZCTI>1</ZCTI>"));
    QVERIFY(parser.hasPendingMessages());
    QCOMPARE(parser.getNextMessage(), QStringLiteral("<ZCTI>2</ZCTI>"));
    QVERIFY(!parser.hasPendingMessages());
    QCOMPARE(parser.getNextMessage(), QString());
}

// The slot calls emptyBuffer while addData is still working through its text. After message 1 the
// rest of that call is gone, including the complete message 2, and the framer must carry on with
// the next call as if freshly started.
void TestSimpleXmlParser::slotEmptiesBufferWhileFraming()
{
    SimpleXmlParser parser;
    parser.rootTag = Root;
    QStringList seen;
    connect(&parser, &SimpleXmlParser::messageCompleted, [&] {
        seen << parser.getNextMessage();
        parser.emptyBuffer();
    });
    parser.addData(QStringLiteral("<ZCTI>1</ZCTI><ZCTI>2</ZCTI><ZCTI>3"));
    QCOMPARE(seen, QStringList{QStringLiteral("<ZCTI>1</ZCTI>")});
    QCOMPARE(parser.getCurrentBuffer(), QString());
    parser.addData(QStringLiteral("<ZCTI>4</ZCTI>"));
    // The inner parentheses are needed because the preprocessor splits macro arguments at commas,
    // even those inside braces.
    QCOMPARE(seen, (QStringList{QStringLiteral("<ZCTI>1</ZCTI>"), QStringLiteral("<ZCTI>4</ZCTI>")}));
}

void TestSimpleXmlParser::slotAddsDataWhileFraming_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("added"); // by the slot of the first message
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("rest");

    // The text from the slot closes message 2, whose beginning the outer call had brought, and
    // then adds a third message.
    QTest::newRow("while a message is still open") << "<ZCTI>1</ZCTI><ZCTI>2"
                                                   << "</ZCTI><ZCTI>3</ZCTI>"
                                                   << "<ZCTI>4"
                                                   << QStringList{QStringLiteral("M:<ZCTI>1</ZCTI>"),
                                                                  QStringLiteral("M:<ZCTI>2</ZCTI>"),
                                                                  QStringLiteral("M:<ZCTI>3</ZCTI>")}
                                                   << "<ZCTI>4";
    QTest::newRow("after the whole call was framed") << "<ZCTI>1</ZCTI>"
                                                     << "<ZCTI>2</ZCTI><ZCTI>3"
                                                     << "</ZCTI>x"
                                                     << QStringList{QStringLiteral("M:<ZCTI>1</ZCTI>"),
                                                                    QStringLiteral("M:<ZCTI>2</ZCTI>"),
                                                                    QStringLiteral("M:<ZCTI>3</ZCTI>")}
                                                     << "x";
    // 40 KiB of filler keeps a long message open while the slot adds "gg", which must land after
    // the filler and before the closing tag.
    const QString filler(40 * 1024, QLatin1Char('f'));
    QTest::newRow("while a long message is open")
        << QStringLiteral("<ZCTI>1</ZCTI><ZCTI>") + filler << QStringLiteral("gg") << QStringLiteral("</ZCTI>")
        << QStringList{QStringLiteral("M:<ZCTI>1</ZCTI>"),
                       QStringLiteral("M:<ZCTI>") + filler + QStringLiteral("gg</ZCTI>")}
        << QString();
    // The outer call still holds "y<ZCTI>2</ZCTI>" when the slot adds its text. Message 2 must
    // come first and "</ZCTI>z" stay behind it in the buffer; put in front, the stray closing tag
    // would be dropped and the rest would be empty.
    QTest::newRow("before the rest of the call")
        << "<ZCTI>1</ZCTI>y<ZCTI>2</ZCTI>"
        << "</ZCTI>z"
        << "" << QStringList{QStringLiteral("M:<ZCTI>1</ZCTI>"), QStringLiteral("M:<ZCTI>2</ZCTI>")} << "</ZCTI>z";
}

// A slot that feeds the framer again (a nested event loop does) must see its
// text framed after what the framer already holds, and nothing lost.
void TestSimpleXmlParser::slotAddsDataWhileFraming()
{
    QFETCH(QString, first);
    QFETCH(QString, added);
    QFETCH(QString, last);
    QFETCH(QStringList, events);
    QFETCH(QString, rest);

    SimpleXmlParser parser;
    parser.rootTag = Root;
    QStringList seen;
    connect(&parser, &SimpleXmlParser::messageCompleted, [&] {
        // Storing the message before feeding again keeps the list in order, because the inner
        // addData can run this lambda once more for the messages it completes.
        seen << QStringLiteral("M:") + parser.getNextMessage();
        // Without this condition each message would feed the parser again; the text is added just
        // for the first one.
        if (seen.size() == 1)
            parser.addData(added);
    });
    parser.addData(first);
    parser.addData(last);
    QCOMPARE(seen, events);
    QCOMPARE(parser.getCurrentBuffer(), rest);
}

void TestSimpleXmlParser::maxBufferSize_data()
{
    // The limits are set one after another, so a row can show what a second value does to the
    // first.
    QTest::addColumn<QList<int>>("limits");
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("rest");

    // Past the limit the open message goes, and the text after it up to the
    // next opening tag, even one split between calls.
    QTest::newRow("12 buffered over a limit of 10: dropped") << QList<int>{10}
                                                             << QStringList{QStringLiteral("<ZCTI>123456"),
                                                                            QStringLiteral("7</ZCTI>x<Z"),
                                                                            QStringLiteral("CTI>8</ZCTI><ZCTI>9")}
                                                             << QStringList{QStringLiteral("|"),
                                                                            QStringLiteral("E:1"),
                                                                            QStringLiteral("|"),
                                                                            QStringLiteral("M:<ZCTI>8</ZCTI>"),
                                                                            QStringLiteral("|")}
                                                             << "<ZCTI>9";
    // Ten characters against a limit of ten: the open message is dropped only when the buffer is
    // longer than the limit, not when it is equal.
    QTest::newRow("exactly at the limit: accepted")
        << QList<int>{10} << QStringList{QStringLiteral("<ZCTI>1234"), QStringLiteral("</ZCTI>")}
        << QStringList{QStringLiteral("|"), QStringLiteral("M:<ZCTI>1234</ZCTI>"), QStringLiteral("|")} << "";
    // The -5 is ignored and 10 still holds, so the 12 characters of the first call are dropped at
    // the second one.
    QTest::newRow("negative size leaves the limit")
        << QList<int>{10, -5} << QStringList{QStringLiteral("<ZCTI>123456"), QStringLiteral("<ZCTI>7")}
        << QStringList{QStringLiteral("|"), QStringLiteral("E:1"), QStringLiteral("|")} << "<ZCTI>7";
    // With the limit lifted by 0, the same 12 characters stay and the message is completed.
    QTest::newRow("zero means no limit") << QList<int>{10, 0}
                                         << QStringList{QStringLiteral("<ZCTI>123456"), QStringLiteral("7</ZCTI>")}
                                         << QStringList{QStringLiteral("|"),
                                                        QStringLiteral("M:<ZCTI>1234567</ZCTI>"),
                                                        QStringLiteral("|")}
                                         << "";
    // One call may take the buffer over the limit; what it completes is framed.
    QTest::newRow("complete messages of one call are all framed")
        << QList<int>{10} << QStringList{QStringLiteral("<ZCTI>a</ZCTI><ZCTI>bbbbbbbbbb</ZCTI><ZCTI>c")}
        << QStringList{QStringLiteral("M:<ZCTI>a</ZCTI>"),
                       QStringLiteral("M:<ZCTI>bbbbbbbbbb</ZCTI>"),
                       QStringLiteral("|")}
        << "<ZCTI>c";
}

// The limit is judged at the start of a later call and not when it is exceeded, which is why the
// events list "|" before "E:1".
void TestSimpleXmlParser::maxBufferSize()
{
    QFETCH(QList<int>, limits);
    QFETCH(QStringList, chunks);
    QFETCH(QStringList, events);
    QFETCH(QString, rest);

    SimpleXmlParser parser;
    parser.rootTag = Root;
    for (int limit : limits)
        parser.setMaxBufferSize(limit);
    Recorder recorder(parser);
    for (const QString &chunk : chunks) {
        parser.addData(chunk);
        recorder.events << QStringLiteral("|");
    }
    QCOMPARE(recorder.events, events);
    QCOMPARE(parser.getCurrentBuffer(), rest);
}

// A long message past the bound in the middle of a chunk: framed when that
// chunk completes it, dropped with the text up to the next opening tag when
// it is still open at the next call.
void TestSimpleXmlParser::boundHitInsideLongChunks()
{
    // The limit is 102400 characters. The opening tag and three chunks make 6 + 3 * 30720 = 92166,
    // still below it, and the fourth chunk brings 122886.
    const int limit = 100 * 1024;
    const QString chunk(30 * 1024, QLatin1Char('c'));
    for (const bool closes : {true, false}) {
        SimpleXmlParser parser;
        parser.rootTag = Root;
        parser.setMaxBufferSize(limit);
        Recorder recorder(parser);
        parser.addData(QStringLiteral("<ZCTI>"));
        for (int i = 0; i < 3; ++i)
            parser.addData(chunk);
        // Over the bound inside this chunk, which closes the message or not.
        parser.addData(chunk + (closes ? QStringLiteral("</ZCTI>x<ZC") : QString()));
        // When the message was closed, this completes the opening tag cut as "<ZC". When it was
        // not, the parser finds the buffer over the limit, reports the drop and skips "</ZCTI>x"
        // to resume at the next opening tag.
        parser.addData(closes ? QStringLiteral("TI>ok</ZCTI>") : QStringLiteral("</ZCTI>x<ZCTI>ok</ZCTI>"));
        const QString whole =
            QStringLiteral("<ZCTI>") + QString(4 * chunk.size(), QLatin1Char('c')) + QStringLiteral("</ZCTI>");
        QCOMPARE(recorder.events,
                 closes ? (QStringList{QStringLiteral("M:") + whole, QStringLiteral("M:<ZCTI>ok</ZCTI>")})
                        : (QStringList{QStringLiteral("E:1"), QStringLiteral("M:<ZCTI>ok</ZCTI>")}));
        QCOMPARE(parser.getCurrentBuffer(), QString());
        // The head is set in the case that drops the message and stays empty in the other,
        // although "x" between two messages is discarded there too: text lost silently does not
        // count as a drop.
        QVERIFY(parser.droppedHead().isEmpty() == closes);
    }
}

// What a drop reports, and that a new stream after emptyBuffer is framed
// from its first character.
void TestSimpleXmlParser::droppedText()
{
    SimpleXmlParser parser;
    parser.rootTag = Root;
    parser.setMaxBufferSize(10);
    Recorder recorder(parser);
    // The 25 characters exceed the limit of 10 but arrive in one call and are framed. The dropped
    // text is what stood before the opening tag.
    parser.addData(QStringLiteral("junk</ZCTI><ZCTI>1</ZCTI>"));
    QCOMPARE(parser.droppedHead(), QStringLiteral("junk</ZCTI>"));
    // Leaves 206 characters in an open message. The drop is reported by the next call, and the
    // head keeps just the first DroppedHeadSize characters, 6 for the tag and the rest filler, so
    // a log entry made from it stays short.
    parser.addData(QStringLiteral("<ZCTI>") + QString(200, QLatin1Char('y')));
    parser.addData(QStringLiteral("tail"));
    QCOMPARE(parser.droppedHead(),
             QStringLiteral("<ZCTI>") + QString(SimpleXmlParser::DroppedHeadSize - 6, QLatin1Char('y')));
    // The parser is still looking for an opening tag after the drop. Emptying the buffer here must
    // leave the next message whole and add no further error.
    parser.emptyBuffer();
    parser.addData(QStringLiteral("<ZCTI>2</ZCTI>"));
    QCOMPARE(recorder.events,
             (QStringList{QStringLiteral("E:0"),
                          QStringLiteral("M:<ZCTI>1</ZCTI>"),
                          QStringLiteral("E:1"),
                          QStringLiteral("M:<ZCTI>2</ZCTI>")}));
}

// Checks the limit that applies when none is set, and that 0 removes it.
void TestSimpleXmlParser::defaultMaxBufferSize()
{
    SimpleXmlParser parser;
    parser.rootTag = Root;
    Recorder recorder(parser);
    // 6 characters of tag plus the limit minus 5 make one more than allowed. The text is still
    // there after the call, as the next line of the test shows, and goes at the following one.
    parser.addData(QStringLiteral("<ZCTI>") + QString(SimpleXmlParser::DefaultMaxBufferSize - 5, QLatin1Char('x')));
    QCOMPARE(parser.getCurrentBuffer().size(), SimpleXmlParser::DefaultMaxBufferSize + 1);
    parser.addData(QStringLiteral("</ZCTI><ZCTI>ok</ZCTI>"));
    QCOMPARE(recorder.events, (QStringList{QStringLiteral("E:1"), QStringLiteral("M:<ZCTI>ok</ZCTI>")}));

    parser.setMaxBufferSize(0);
    parser.addData(QStringLiteral("<ZCTI>") + QString(SimpleXmlParser::DefaultMaxBufferSize, QLatin1Char('x')));
    parser.addData(QStringLiteral("</ZCTI>"));
    QCOMPARE(recorder.events.size(), 3);
    // The filler, 6 and 7 characters for the tags, and 2 for the "M:" put in front by the
    // recorder.
    QCOMPARE(recorder.events.last().size(), SimpleXmlParser::DefaultMaxBufferSize + 6 + 7 + 2);
}

// ---------------------------------------------------------------- extractors

void TestSimpleXmlParser::getTagValue_data()
{
    // "DEF" appears in the expected column where no value is found, which keeps a missing element
    // apart from an empty one.
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("startPos");
    QTest::addColumn<QString>("expected");

    // Every lookup passes "DEF" as the default value.
    QTest::newRow("plain") << "<a>x</a>"
                           << "a" << 0 << "x";
    QTest::newRow("tag with brackets") << "<a>x</a>"
                                       << "<a>" << 0 << "x";
    QTest::newRow("longer name is another element") << "<ab>x</ab>"
                                                    << "a" << 0 << "DEF";
    QTest::newRow("self-closed with space") << "<a   />"
                                            << "a" << 0 << "";
    // The name must be followed by white space or ">", so "<a/>" is passed over while "<a />"
    // counts as an empty element. The same rule keeps "a" from matching "<ab>".
    QTest::newRow("<a/> is no start tag") << "<a/>"
                                          << "a" << 0 << "DEF";
    QTest::newRow("white space before >") << "<a  >x</a>"
                                          << "a" << 0 << "x";
    QTest::newRow("attributes") << "<a p='v' >x</a>"
                                << "a" << 0 << "x";
    QTest::newRow("line break after name") << "<a\n p=\"1\">x</a>"
                                           << "a" << 0 << "x";
    QTest::newRow("missing element") << "<b>x</b>"
                                     << "a" << 0 << "DEF";
    QTest::newRow("not closed") << "<a>x"
                                << "a" << 0 << "DEF";
    QTest::newRow("start tag without >") << "<r><a p=\"1\""
                                         << "a" << 0 << "DEF";
    QTest::newRow("empty element") << "<a></a>"
                                   << "a" << 0 << "";
    QTest::newRow("raw: no trim, no decoding") << "<a> x &amp; y </a>"
                                               << "a" << 0 << " x &amp; y ";
    QTest::newRow("case-sensitive") << "<A>x</A>"
                                    << "a" << 0 << "DEF";
    QTest::newRow("first occurrence wins") << "<a>1</a><a>2</a>"
                                           << "a" << 0 << "1";
    // Starting at 1 is already past the "<" of the first tag, so the second one is found. The
    // first element is 8 characters long, which is why 8 finds the second too and 9 in the shorter
    // text finds nothing.
    QTest::newRow("start position skips the first") << "<a>1</a><a>2</a>"
                                                    << "a" << 1 << "2";
    QTest::newRow("start position at the start tag") << "<a>1</a><a>2</a>"
                                                     << "a" << 8 << "2";
    QTest::newRow("start position past the last") << "<a>1</a>"
                                                  << "a" << 9 << "DEF";
    // Nesting is not counted: the value runs to the first closing tag after the start tag.
    QTest::newRow("inner element of the same name ends the value") << "<a><a>x</a></a>"
                                                                   << "a" << 0 << "<a>x";
    QTest::newRow("inner elements kept raw") << "<User><First>Ann</First><Last>Bo</Last></User>"
                                             << "User" << 0 << "<First>Ann</First><Last>Bo</Last>";
    // Quotes are not taken into account when looking for the end of the start tag, so the value
    // begins after the ">" inside the attribute.
    QTest::newRow("first > ends the start tag") << "<a p=\"x>y\">v</a>"
                                                << "a" << 0 << "y\">v";
    QTest::newRow("slash before first > self-closes") << "<a p=x/>v</a>"
                                                      << "a" << 0 << "";
    // The first ">" is that of the quoted "</a>", and the closing tag is searched from there on.
    // The value is therefore what lies between the two closing tags.
    QTest::newRow("closing tag inside the start tag is not the end") << "<a p=\"</a>\">v</a>"
                                                                     << "a" << 0 << "\">v";
}

void TestSimpleXmlParser::getTagValue()
{
    QFETCH(QString, xml);
    QFETCH(QString, tag);
    QFETCH(int, startPos);
    QFETCH(QString, expected);
    QCOMPARE(SimpleXmlParser::getTagValue(xml, tag, startPos, QStringLiteral("DEF")), expected);
    // Repeats the lookup with the two arguments left out, which means position 0 and an empty
    // default. It applies only to rows that start at 0.
    if (startPos == 0)
        QCOMPARE(SimpleXmlParser::getTagValue(xml, tag), expected == QStringLiteral("DEF") ? QString() : expected);
}

// Fixes the order of work: the value is cut out first and decoded once afterwards. An encoded
// "</a>" in the text can therefore not end the element, and "&amp;lt;" becomes "&lt;" and not "<".
// A default value is decoded in the same way.
void TestSimpleXmlParser::getDecodedTagValue_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("expected");

    QTest::newRow("entities") << QString::fromUtf8("<a>x &lt; y &amp; '3 &gt; 1' &#233;&#xe9;</a>") << ""
                              << QString::fromUtf8("x < y & '3 > 1' éé");
    QTest::newRow("no entities") << "<r><a>plain</a></r>"
                                 << ""
                                 << "plain";
    QTest::newRow("decoded once") << "<a>&amp;lt;</a>"
                                  << ""
                                  << "&lt;";
    QTest::newRow("entity that looks like the closing tag") << "<a>&lt;/a&gt;x</a>"
                                                            << ""
                                                            << "</a>x";
    QTest::newRow("default decoded too") << "<b/>"
                                         << "&lt;none&gt;"
                                         << "<none>";
    QTest::newRow("self-closed gives empty, not default") << "<a />"
                                                          << "&lt;none&gt;"
                                                          << "";
    QTest::newRow("not closed gives the default") << "<a>x &amp; y"
                                                  << "d&amp;"
                                                  << "d&";
}

void TestSimpleXmlParser::getDecodedTagValue()
{
    QFETCH(QString, xml);
    QFETCH(QString, defaultValue);
    QFETCH(QString, expected);
    QCOMPARE(SimpleXmlParser::getDecodedTagValue(xml, QStringLiteral("a"), 0, defaultValue), expected);
}

void TestSimpleXmlParser::getTagsValues_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("raw");
    QTest::addColumn<QStringList>("decoded");

    QTest::newRow("two in a list") << "<l><a>1</a>\n  <a>2</a></l>"
                                   << "a" << QStringList{QStringLiteral("1"), QStringLiteral("2")}
                                   << QStringList{QStringLiteral("1"), QStringLiteral("2")};
    QTest::newRow("none") << "<l><b>1</b></l>"
                          << "a" << QStringList{} << QStringList{};
    QTest::newRow("list element is not an entry")
        << "<Contacts><Contact><Value>1</Value></Contact><Contact><Value>2</Value></Contact></Contacts>"
        << "Contact" << QStringList{QStringLiteral("<Value>1</Value>"), QStringLiteral("<Value>2</Value>")}
        << QStringList{QStringLiteral("<Value>1</Value>"), QStringLiteral("<Value>2</Value>")};
    // An element without a closing tag yields an empty entry here, whereas getTagValue returns its
    // default for it.
    QTest::newRow("self-closed and unclosed give empty values")
        << "<a /><a>1</a><a>open"
        << "a" << QStringList{QStringLiteral(""), QStringLiteral("1"), QStringLiteral("")}
        << QStringList{QStringLiteral(""), QStringLiteral("1"), QStringLiteral("")};
    QTest::newRow("<a/> is not counted") << "<a/><a>1</a>"
                                         << "a" << QStringList{QStringLiteral("1")} << QStringList{QStringLiteral("1")};
    // The search goes on right after each start tag and not after the closing tag, so the inner
    // element is listed a second time on its own.
    QTest::newRow("nested entries") << "<a><a>x</a></a>"
                                    << "a" << QStringList{QStringLiteral("<a>x"), QStringLiteral("x")}
                                    << QStringList{QStringLiteral("<a>x"), QStringLiteral("x")};
    QTest::newRow("decoded values") << "<a>&lt;1&gt;</a><a p='&amp;'>2&#x20;3</a>"
                                    << "<a>" << QStringList{QStringLiteral("&lt;1&gt;"), QStringLiteral("2&#x20;3")}
                                    << QStringList{QStringLiteral("<1>"), QStringLiteral("2 3")};
}

void TestSimpleXmlParser::getTagsValues()
{
    QFETCH(QString, xml);
    QFETCH(QString, tag);
    QFETCH(QStringList, raw);
    QFETCH(QStringList, decoded);
    QCOMPARE(SimpleXmlParser::getTagsValues(xml, tag), raw);
    QCOMPARE(SimpleXmlParser::getDecodedTagsValues(xml, tag), decoded);
}

// The end is the position of the ">", or of the "/" when the tag closes itself: "<a />" gives 3,
// although its ">" stands at 4. If nothing is found both positions are -1, and a start tag without
// ">" has a start but no end.
void TestSimpleXmlParser::findStartTagDelimiters_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("startPos");
    QTest::addColumn<bool>("selfClosed");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    QTest::newRow("plain") << "x<a>y</a>" << 0 << false << 1 << 3;
    QTest::newRow("attributes") << "<a p=\"1\">" << 0 << false << 0 << 8;
    QTest::newRow("self-closed") << "<a p=\"1\"/>" << 0 << true << 0 << 8;
    QTest::newRow("self-closed with space") << "<a />" << 0 << true << 0 << 3;
    QTest::newRow("<a/> skipped") << "<a/><a >" << 0 << false << 4 << 7;
    QTest::newRow("<ab> skipped") << "<ab><a\t>" << 0 << false << 4 << 7;
    QTest::newRow("from a start position") << "<a><a>" << 1 << false << 3 << 5;
    QTest::newRow("none") << "<b>" << 0 << false << -1 << -1;
    QTest::newRow("no >") << "<a p" << 0 << false << 0 << -1;
}

void TestSimpleXmlParser::findStartTagDelimiters()
{
    QFETCH(QString, xml);
    QFETCH(int, startPos);
    QFETCH(bool, selfClosed);
    QFETCH(int, start);
    QFETCH(int, end);
    // -2 is not a result any row expects, so the comparisons fail if the function leaves one of
    // them unset.
    int foundStart = -2;
    int foundEnd = -2;
    QCOMPARE(SimpleXmlParser::findStartTagDelimiters(xml, QStringLiteral("a"), startPos, foundStart, foundEnd),
             selfClosed);
    QCOMPARE(foundStart, start);
    QCOMPARE(foundEnd, end);
}

void TestSimpleXmlParser::getTagProperties_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("startPos");
    QTest::addColumn<Attributes>("expected");

    QTest::newRow("spaces around =, inner spaces kept")
        << "<a p1  =  'v  w' >" << 0 << Attributes{{QStringLiteral("p1"), QStringLiteral("v  w")}};
    QTest::newRow("double and single quotes")
        << "<a p1=\"v 'w' \" p2='u'>x</a>" << 0
        << Attributes{{QStringLiteral("p1"), QStringLiteral("v 'w' ")}, {QStringLiteral("p2"), QStringLiteral("u")}};
    QTest::newRow("no element") << "<b p1=\"v\">" << 0 << Attributes{};
    QTest::newRow("no attributes") << "<a>x</a>" << 0 << Attributes{};
    QTest::newRow("entities kept") << "<a p=\"&amp;&lt;\"/>" << 0
                                   << Attributes{{QStringLiteral("p"), QStringLiteral("&amp;&lt;")}};
    QTest::newRow("self-closing slash excluded")
        << "<a p=\"1\" q='2'/>" << 0
        << Attributes{{QStringLiteral("p"), QStringLiteral("1")}, {QStringLiteral("q"), QStringLiteral("2")}};
    // A name may contain hyphens but not end in one, so z- is left out.
    QTest::newRow("hyphenated names") << "<a data-x-y=\"1\" z-=\"2\">" << 0
                                      << Attributes{{QStringLiteral("data-x-y"), QStringLiteral("1")}};
    QTest::newRow("unquoted value ignored")
        << "<a p=1 q=\"2\">" << 0 << Attributes{{QStringLiteral("q"), QStringLiteral("2")}};
    QTest::newRow("later same name replaces")
        << "<a p=\"1\" p=\"2\">" << 0 << Attributes{{QStringLiteral("p"), QStringLiteral("2")}};
    // The double-quoted value comes later, yet the single-quoted one is kept. The rule that a
    // later value replaces an earlier one holds within the same kind of quote.
    QTest::newRow("single quotes win over double")
        << "<a p='s' p=\"d\">" << 0 << Attributes{{QStringLiteral("p"), QStringLiteral("s")}};
    // White space around "=" is removed throughout the tag, and so inside quoted values as well. A
    // caller cannot rely on getting such a value back unchanged.
    QTest::newRow("spaces around = inside a value are removed")
        << "<a p=\"x = y\">" << 0 << Attributes{{QStringLiteral("p"), QStringLiteral("x=y")}};
    // Quoted text is searched for pairs too, so a value that itself looks like an attribute adds
    // an entry.
    QTest::newRow("pair inside another quote kind is found too")
        << "<a p=\"b='c'\">" << 0
        << Attributes{{QStringLiteral("p"), QStringLiteral("b='c'")}, {QStringLiteral("b"), QStringLiteral("c")}};
    QTest::newRow("line break inside a value")
        << "<a p=\"1\n2\">" << 0 << Attributes{{QStringLiteral("p"), QStringLiteral("1\n2")}};
    // p has no closing quote and is dropped, but that does not hide the q that follows.
    QTest::newRow("unterminated value") << "<a p=\"1 q='2'>" << 0
                                        << Attributes{{QStringLiteral("q"), QStringLiteral("2")}};
    QTest::newRow("start position") << "<a p=\"1\"/><a p=\"2\"/>" << 1
                                    << Attributes{{QStringLiteral("p"), QStringLiteral("2")}};
    QTest::newRow("<a/> is no start tag")
        << "<a/><a p=\"2\">" << 0 << Attributes{{QStringLiteral("p"), QStringLiteral("2")}};
    QTest::newRow("start tag without >") << "<a p=\"1\"" << 0 << Attributes{};
}

void TestSimpleXmlParser::getTagProperties()
{
    QFETCH(QString, xml);
    QFETCH(int, startPos);
    // The alias is needed here: written as QMap<QString, QString> the type holds a comma, and the
    // macro would read it as two arguments.
    QFETCH(Attributes, expected);
    QCOMPARE(SimpleXmlParser::getTagProperties(xml, QStringLiteral("a"), startPos), expected);
}

// There is one map for each start tag, in document order. "<a>y</a>" gives an empty map, while
// "<a/>" gives none, as it is not taken for a start tag, so positions in the list follow the
// recognised tags.
void TestSimpleXmlParser::getTagsProperties()
{
    const QString xml = QStringLiteral("<l><a p1=\"1\" p2=\"2\">x</a><a/><b p1='0'/><a>y</a><a p1='3' p3=\"4\"/></l>");
    const QList<Attributes> expected{
        Attributes{{QStringLiteral("p1"), QStringLiteral("1")}, {QStringLiteral("p2"), QStringLiteral("2")}},
        Attributes{},
        Attributes{{QStringLiteral("p1"), QStringLiteral("3")}, {QStringLiteral("p3"), QStringLiteral("4")}},
    };
    QCOMPARE(SimpleXmlParser::getTagsProperties(xml, QStringLiteral("a")), expected);
    QCOMPARE(SimpleXmlParser::getTagsProperties(xml, QStringLiteral("c")), QList<Attributes>{});
}

// Quotes are removed only as a matching pair of ' or " at both ends. A lone quote stays, since one
// character cannot be both ends, and so does another character that happens to stand at either
// end.
void TestSimpleXmlParser::unquoteString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("double quotes") << "\"abc\""
                                   << "abc";
    QTest::newRow("single quotes") << "'abc'"
                                   << "abc";
    QTest::newRow("mixed quotes") << "'abc\""
                                  << "'abc\"";
    QTest::newRow("only quotes") << "''"
                                 << "";
    QTest::newRow("one quote") << "\""
                               << "\"";
    QTest::newRow("unquoted") << "abc"
                              << "abc";
    QTest::newRow("same other character") << "xabcx"
                                          << "xabcx";
}

void TestSimpleXmlParser::unquoteString()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(SimpleXmlParser::unquoteString(text), expected);
}

void TestSimpleXmlParser::decodeEntities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("named") << "&lt;&gt;&quot;&apos;&amp;"
                           << "<>\"'&";
    QTest::newRow("decoded once") << "&amp;lt; &amp;#65;"
                                  << "&lt; &#65;";
    // Leading zeros are allowed: 0233 is decimal 233, or U+00E9.
    QTest::newRow("decimal") << "&#65;&#0233;" << QString::fromUtf8("Aé");
    QTest::newRow("hexadecimal, either case of digits") << "&#x41;&#xE9;&#xe9;" << QString::fromUtf8("Aéé");
    QTest::newRow("upper-case X stays") << "&#X41;"
                                        << "&#X41;";
    QTest::newRow("beyond U+FFFF") << "&#x1F600;&#128512;" << QString::fromUtf8("😀😀");
    // The literal is split because a hexadecimal escape takes as many digits as it can, and the
    // letter b is one: joined, \xBDb would be read as a single escape.
    QTest::newRow("replacement character becomes a space") << QString::fromUtf8(
        "a\xEF\xBF\xBD"
        "b") << "a b";
    // The change to a space applies to the character itself in the text. Written as a number it is
    // kept.
    QTest::newRow("referenced replacement character stays") << "&#xfffd;" << QString(QChar(0xFFFD));
    QTest::newRow("unknown names stay") << "&nbsp; &LT; &amp &"
                                        << "&nbsp; &LT; &amp &";
    QTest::newRow("incomplete numbers stay") << "&#; &#x; &#65 &#x4g; &#-1;"
                                             << "&#; &#x; &#65 &#x4g; &#-1;";
    QTest::newRow("ampersand before a reference") << "&&lt;"
                                                  << "&<";
    QTest::newRow("zero stays") << "&#0;&#x0;"
                                << "&#0;&#x0;";
    // The second number does not fit in 64 bits. It must be refused like the first and not wrap
    // round to some valid character.
    QTest::newRow("beyond U+10FFFF stays") << "&#x110000;&#99999999999999999999;"
                                           << "&#x110000;&#99999999999999999999;";
    // The x between the two halves keeps them from forming a pair, so both references stay as
    // text.
    QTest::newRow("lone surrogates stay") << "&#xd800;x&#xdc00;"
                                          << "&#xd800;x&#xdc00;";
    // The halves combine to 0x10000 + (0x3d << 10) + 0x200 = 0x1F600. Decoding has to accept this
    // form because encodeEntities writes such characters as two references.
    QTest::newRow("surrogate pair references") << "&#xd83d;&#xde00;" << QString::fromUtf8("😀");
    QTest::newRow("no entities") << "plain text"
                                 << "plain text";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSimpleXmlParser::decodeEntities()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(SimpleXmlParser::decodeEntities(text), expected);
}

void TestSimpleXmlParser::encodeEntities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("escapeNonAscii");
    QTest::addColumn<QString>("expected");

    QTest::newRow("markup") << "a<b & 'c'" << false << "a&lt;b &amp; &apos;c&apos;";
    QTest::newRow("all five") << "&><\"'" << false << "&amp;&gt;&lt;&quot;&apos;";
    QTest::newRow("non-ASCII kept") << QString::fromUtf8("é€") << false << QString::fromUtf8("é€");
    QTest::newRow("non-ASCII escaped") << QString::fromUtf8("é") << true << "&#xe9;";
    // Marks the border: escaping starts above 0x80, not at it.
    QTest::newRow("0x80 kept, 0x81 escaped")
        << QString(QChar(0x80)) + QChar(0x81) << true << QString(QChar(0x80)) + QStringLiteral("&#x81;");
    QTest::newRow("per UTF-16 unit") << QString::fromUtf8("€😀") << true << "&#x20ac;&#xd83d;&#xde00;";
    // The "&" of the text is escaped while the one that begins a new reference is not, so the
    // output must not be run through the escaping a second time.
    QTest::newRow("reference ampersand plain") << QString::fromUtf8("&é") << true << "&amp;&#xe9;";
    QTest::newRow("nothing to escape") << "abc" << true << "abc";
}

void TestSimpleXmlParser::encodeEntities()
{
    QFETCH(QString, text);
    QFETCH(bool, escapeNonAscii);
    QFETCH(QString, expected);
    QCOMPARE(SimpleXmlParser::encodeEntities(text, escapeNonAscii), expected);
}

// The markup row already contains "&amp;", which has to come back as it is and not as "&". The
// second row runs through ASCII, accented, wide and surrogate-pair characters for both ways of
// encoding.
void TestSimpleXmlParser::entitiesRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << "<a href=\"x\">'&amp;'</a>";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Società Niccolò € 😀 \x7f");
}

void TestSimpleXmlParser::entitiesRoundTrip()
{
    QFETCH(QString, text);
    QCOMPARE(SimpleXmlParser::decodeEntities(SimpleXmlParser::encodeEntities(text)), text);
    QCOMPARE(SimpleXmlParser::decodeEntities(SimpleXmlParser::encodeEntities(text, true)), text);
}

namespace
{
// A Qt message handler is a plain function and cannot carry state, so it reaches the list through
// this pointer. It is not checked for null, and must therefore point to a list as long as the
// handler is installed.
QStringList *capturedLines = nullptr;
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    capturedLines->append(msg);
}
} // namespace

// Runs the parser's own test functions, which write their results to the Qt log, and looks for the
// expected lines in what was caught.
void TestSimpleXmlParser::selfChecks()
{
    QStringList lines;
    capturedLines = &lines;
    // Installed after the pointer is set and taken out before the pointer is cleared. No check
    // that can leave the function stands in between, so the previous handler is put back before
    // any failure is reported.
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    SimpleXmlParser::test_getTag();
    SimpleXmlParser::test_getProperty();
    SimpleXmlParser::test_addData();
    qInstallMessageHandler(previous);
    capturedLines = nullptr;

    const QStringList expected{
        QStringLiteral("test_getTag: getTagValue <a>x</a> <a> -> \"x\""),
        QStringLiteral("test_getTag: getTagValue <ab>x</ab> a -> \"default\""),
        QStringLiteral("test_getTag: getTagValue <a   /> a -> \"\""),
        QStringLiteral("test_getTag: getTagValue <a/> a -> \"default\""),
        QStringLiteral("test_getTag: getTagsValues <l><a>1</a>\n  <a>2</a></l> a -> 1 | 2"),
        QString::fromUtf8("test_getTag: getDecodedTagValue <a>x &lt; y &amp; '3 &gt; 1' &#233;&#xe9;</a> a -> "
                          "\"x < y & '3 > 1' éé\""),
        QStringLiteral("test_getTag: encodeEntities a<b & 'c' -> a&lt;b &amp; &apos;c&apos; / escaped: &#xe9;"),
        QStringLiteral("test_getProperty: getTagProperties <a p1  =  'v  w' > a -> {p1=\"v  w\"}"),
        QStringLiteral(
            "test_getProperty: getTagProperties <a p1=\"v 'w' \" p2='u'>x</a> a -> {p1=\"v 'w' \", p2=\"u\"}"),
        QStringLiteral("test_getProperty: getTagsProperties <a p1=\"1\" p2=\"2\"/><a p1=\"3\" p3=\"4\"/> a -> "
                       "{p1=\"1\", p2=\"2\"} {p1=\"3\", p3=\"4\"}"),
        QStringLiteral("test_addData: message <ZCTI><A>1</A></ZCTI>"),
        QStringLiteral("test_addData: message <ZCTI>7</ZCTI>"),
        QStringLiteral("test_addData: parse error 0"),
        QStringLiteral("test_addData: parse error 1"),
        QStringLiteral("test_addData: buffer \"7\""),
    };
    // Looks for each line as a whole, wherever it stands: neither the order nor additional lines
    // matter. On failure the full log is printed, since the handler kept it from the normal
    // output.
    for (const QString &line : expected)
        QVERIFY2(lines.contains(line),
                 qPrintable(QStringLiteral("missing: ") + line + QStringLiteral("\nlog:\n")
                            + lines.join(QLatin1Char('\n'))));
}

// Runs with a QCoreApplication but no GUI. The moc include below is needed because the class with
// Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSimpleXmlParser)
#include "tst_simplexmlparser.moc"
