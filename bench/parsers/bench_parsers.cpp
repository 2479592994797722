// Speed of the directory parsers on large replies: a 20,000-entry phonebook
// and a 5,000-entry extension status list, each against QXmlStreamReader
// walks over the same text: one that only reads the tokens (the floor of any
// XML parser) and, for the phonebook, one that fills the same records.
//
// Run: ./build/bench/parsers/bench_parsers --benchmark_repetitions=5
// After the runs it prints the medians of the repetitions: entries per
// second of each and the ratios to the walks.

#include "BenchReport.h"
#include "ExtenStatusRespMsg.h"
#include "PBookRespMsg.h"

#include <benchmark/benchmark.h>

#include <QtCore/QString>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QtGlobal>

#include <cstdio>
#include <string>

namespace
{

// Also the count that the phonebook benchmarks check their results against, so text and checks
// change together.
constexpr int PhoneBookEntries = 20000;
constexpr int StatusEntries = 5000;

// Held as UTF-8 and read with fromUtf8; the accented letters would be garbled as Latin-1. The
// index below is i % 12, so the table must keep its 12 entries.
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
// Entities are written out because the strings go into the XML unescaped. They also make the
// parsers decode some of the values.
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
                                 "D&apos;Angelo"};
// Companies and units are both picked by i % 4, so a company always comes with the same unit.
const char *const companies[] = {"Acme &amp; Figli S.p.A.",
                                 "Società Trasporti Nord",
                                 "Studio Legale Conti",
                                 "Zeltrona S.r.l."};
const char *const units[] = {"Vendite", "Amministrazione", "Supporto", "R&amp;D"};

// Wraps a reply body in the outer elements. The body has to be well-formed, escaped XML already,
// since it is inserted as it is.
QString envelope(const QString &body)
{
    return QStringLiteral(
               "<ZCTI><API>5.2</API><UUID>{0f0e0d0c-0000-4000-8000-000000000001}"
               "</UUID><Timestamp>2024-01-31T13:45:07.123</Timestamp><Response>")
        + body + QStringLiteral("</Response></ZCTI>");
}

QString contact(const char *type, const QString &value)
{
    // The two-argument form of arg() fills both places in one pass, so a percent sign in the value
    // can't be taken for a place marker.
    return QStringLiteral("<Contact><Type>%1</Type><Value>%2</Value></Contact>").arg(QLatin1String(type), value);
}

// Every fifth entry private; numbers, a mobile and an e-mail address each.
const QString &phoneBookText()
{
    // Built on the first call and kept until the program ends. The benchmarks fetch the text
    // before their timed loops, so building it isn't measured, and the summary uses it again for
    // its size.
    static const QString text = [] {
        QString body = QStringLiteral(
            "<PhoneBookList><PhoneBook><PhoneBookFolder>Public"
            "</PhoneBookFolder>");
        for (int i = 0; i < PhoneBookEntries; ++i) {
            const QString n = QString::number(i);
            // Entry 13, for example, is public (13 % 5 is 3, so Owner is -1) and is called Giulia
            // Bianchi, from index 1 in both name tables. Names repeat after 144 entries, while the
            // number n keeps the ContactUuid unique. Owner 17 falls on 4,000 of the 20,000
            // entries.
            body += QStringLiteral(
                        "<User><Owner>%1</Owner><ContactUuid>c-%2-4a1b</ContactUuid>"
                        "<First>%3</First><Last>%4</Last><Company>%5</Company>"
                        "<Unit>%6</Unit><Contacts>")
                        .arg(i % 5 == 0 ? QStringLiteral("17") : QStringLiteral("-1"),
                             n,
                             QString::fromUtf8(firstNames[i % 12]),
                             QString::fromUtf8(lastNames[(i / 12) % 12]),
                             QString::fromUtf8(companies[i % 4]),
                             QString::fromUtf8(units[i % 4]));
            // Four contacts per entry, so the whole text holds 80,000 of them, and every number
            // differs from entry to entry.
            body += contact("EXTEN", QString::number(200 + i));
            body += contact("WORK", QStringLiteral("+39 045 %1").arg(1000000 + i));
            body += contact("MOBILE", QStringLiteral("+39 333 %1").arg(2000000 + i));
            body += contact("EMAIL", QStringLiteral("user%1@example.it").arg(i));
            body += QStringLiteral("</Contacts></User>");
        }
        return envelope(body + QStringLiteral("</PhoneBook></PhoneBookList>"));
    }();
    return text;
}

// Works like phoneBookText(): built once, then handed out by reference.
const QString &extenStatusText()
{
    static const QString text = [] {
        QString body = QStringLiteral("<ExtenStatusList>");
        for (int i = 0; i < StatusEntries; ++i) {
            // Entry 21, for example, has extension 221, CtiLogged 1 because 21 is odd, QPaused 1
            // as a multiple of 7 and BlfStatus 8 as a multiple of 3. Chained arg() calls are fine
            // here, since plain numbers bring no new place markers.
            body += QStringLiteral(
                        "<ExtenStatus><Exten>%1</Exten><CtiLogged>%2</CtiLogged>"
                        "<QPaused>%3</QPaused><BlfContext>ext-local</BlfContext>"
                        "<BlfStatus>%4</BlfStatus></ExtenStatus>")
                        .arg(200 + i)
                        .arg(i % 2)
                        .arg(i % 7 == 0 ? 1 : 0)
                        .arg(i % 3 == 0 ? 8 : 0);
        }
        return envelope(body + QStringLiteral("</ExtenStatusList>"));
    }();
    return text;
}

// Passed to Apply() by each benchmark in this program, so all of them are timed by the same clock
// and their ratios compare like with like.
void configure(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Reads every token and keeps nothing.
void walk(benchmark::State &state, const QString &text, int entries)
{
    for (auto _ : state) {
        QXmlStreamReader reader(text);
        // atEnd() is also true after a parse error, so malformed text ends the loop and is caught
        // by the check that follows.
        while (!reader.atEnd())
            reader.readNext();
        if (reader.hasError())
            state.SkipWithError("the benchmark text is not well-formed XML");
        // Uses a result of the walk, so that the compiler can't discard it.
        benchmark::DoNotOptimize(reader.characterOffset());
    }
    // A plain count and not a rate; the summary works out entries per second from the measured
    // time.
    state.counters["entries"] = entries;
}

void BM_PhoneBookParse(benchmark::State &state)
{
    const QString &text = phoneBookText();
    for (auto _ : state) {
        const PBookRespMsg message = PBookRespMsg::parseMessage(text);
        // Public and private entries are in separate books, so both sizes are added. value()
        // returns an empty book for an index that isn't there, and a short reply then fails the
        // check without an invalid access.
        const int parsed =
            message.phoneBookList.value(0).entries.size() + message.phoneBookList.value(1).entries.size();
        // Stops a parser that drops entries from passing as a fast one.
        if (parsed != PhoneBookEntries)
            state.SkipWithError("entries lost");
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["entries"] = PhoneBookEntries;
}
BENCHMARK(BM_PhoneBookParse)->Apply(configure);

void BM_PhoneBookStreamWalk(benchmark::State &state)
{
    walk(state, phoneBookText(), PhoneBookEntries);
}
BENCHMARK(BM_PhoneBookStreamWalk)->Apply(configure);

// Maps a contact's Type element the way the phonebook reply uses it.
ContactEntry contactOf(const QString &kind, const QString &value)
{
    ContactEntry contact;
    contact.value = value;
    // The comparison is case-sensitive. EMAIL becomes type email with label main; other kinds
    // become phone numbers labelled with the kind in lower case, so MOBILE gives mobile.
    if (kind == QLatin1String("EMAIL")) {
        contact.type = QStringLiteral("email");
        contact.label = QStringLiteral("main");
    } else {
        contact.type = QStringLiteral("phone");
        contact.label = kind.toLower();
    }
    return contact;
}

// Fills the records the parser fills: every User with its names, company,
// unit and contacts, in the public or the private book by its Owner.
void BM_PhoneBookStreamFill(benchmark::State &state)
{
    const QString &text = phoneBookText();
    for (auto _ : state) {
        // New books in each iteration, so the cost of growing them is part of the time, as it is
        // for the parser.
        PhoneBook publicBook;
        PhoneBook privateBook;
        QXmlStreamReader reader(text);
        // These four collect values between tags: start tags fill them, and the end tags of
        // Contact and User use them up.
        PhoneBookEntry entry;
        QString owner;
        QString type;
        QString value;
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("User")) {
                // Done at the end tag, when both names have been read. trimmed() removes the stray
                // space if one of them is empty.
                entry.displayName = (entry.firstName + QLatin1Char(' ') + entry.lastName).trimmed();
                (owner == QLatin1String("-1") ? publicBook : privateBook).entries.append(entry);
                // Without this reset the next user would inherit the contacts added so far.
                entry = PhoneBookEntry();
                continue;
            }
            // Type and Value have both been read by the time Contact closes, whichever comes
            // first.
            if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("Contact")) {
                entry.addContact(contactOf(type, value));
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            // Elements that match no name, such as Contacts or PhoneBook, are left alone and the
            // loop goes down into them. readElementText() reads up to the element's own end tag,
            // so the end tags of User and Contact still reach the tests above.
            const QStringRef name = reader.name();
            if (name == QLatin1String("Owner"))
                owner = reader.readElementText();
            else if (name == QLatin1String("ContactUuid"))
                entry.contactUuid = reader.readElementText();
            else if (name == QLatin1String("First"))
                entry.firstName = reader.readElementText();
            else if (name == QLatin1String("Last"))
                entry.lastName = reader.readElementText();
            else if (name == QLatin1String("Company"))
                entry.company = reader.readElementText();
            else if (name == QLatin1String("Unit"))
                entry.unit = reader.readElementText();
            else if (name == QLatin1String("Type"))
                type = reader.readElementText();
            else if (name == QLatin1String("Value"))
                value = reader.readElementText();
        }
        // The same check as for the parser, so the two times stand for equal work.
        if (publicBook.entries.size() + privateBook.entries.size() != PhoneBookEntries)
            state.SkipWithError("entries lost");
        benchmark::DoNotOptimize(publicBook.entries.size());
    }
    state.counters["entries"] = PhoneBookEntries;
}
BENCHMARK(BM_PhoneBookStreamFill)->Apply(configure);

void BM_ExtenStatusParse(benchmark::State &state)
{
    const QString &text = extenStatusText();
    for (auto _ : state) {
        const ExtenStatusRespMsg message = ExtenStatusRespMsg::parseMessage(text);
        // One flat list here, so its size must match the entry count exactly.
        if (message.extenStatusList.size() != StatusEntries)
            state.SkipWithError("entries lost");
        benchmark::DoNotOptimize(message.extenStatusList.size());
    }
    state.counters["entries"] = StatusEntries;
}
BENCHMARK(BM_ExtenStatusParse)->Apply(configure);

// The status list is compared with the token walk alone; there is no walk that fills its records.
void BM_ExtenStatusStreamWalk(benchmark::State &state)
{
    walk(state, extenStatusText(), StatusEntries);
}
BENCHMARK(BM_ExtenStatusStreamWalk)->Apply(configure);

// The parsers log every message they read; here that is only noise.
void quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

// Turns the time of one pass over the text into a rate: 20,000 entries in 0.05 s are 400,000 per
// second. A time of zero gives 0 and avoids the division.
double entriesPerSecond(const BenchReport &r, const char *name, int entries)
{
    const double seconds = r.seconds(name);
    return seconds > 0 ? entries / seconds : 0;
}

// Prints one block for each kind of reply: the rates first, then the time ratios. The ratios
// divide parser time by walk time, so larger means slower, and each carries an upper bound of 2.0.
void summary(const BenchReport &r)
{
    const double book = entriesPerSecond(r, "BM_PhoneBookParse", PhoneBookEntries);
    const double bookWalk = entriesPerSecond(r, "BM_PhoneBookStreamWalk", PhoneBookEntries);
    const double bookFill = entriesPerSecond(r, "BM_PhoneBookStreamFill", PhoneBookEntries);
    char title[160];
    // snprintf cuts the title at the buffer's size, so longer wording can't write past it. The
    // character count is in UTF-16 units, as QString counts them.
    std::snprintf(title,
                  sizeof title,
                  "Phonebook, %d entries (%d characters): entries/s, median of %d",
                  PhoneBookEntries,
                  int(phoneBookText().size()),
                  r.repetitions("BM_PhoneBookParse"));
    r.heading(title);
    r.figure("PBookRespMsg::parseMessage", book, "entries/s");
    r.figure("anchor: QXmlStreamReader, tokens only", bookWalk, "entries/s");
    r.figure("anchor: QXmlStreamReader, same records", bookFill, "entries/s");
    r.ratio("parser time / token walk time",
            r.seconds("BM_PhoneBookParse"),
            r.seconds("BM_PhoneBookStreamWalk"),
            BenchReport::AtMost,
            2.0);
    r.ratio("parser time / record walk time",
            r.seconds("BM_PhoneBookParse"),
            r.seconds("BM_PhoneBookStreamFill"),
            BenchReport::AtMost,
            2.0);

    const double status = entriesPerSecond(r, "BM_ExtenStatusParse", StatusEntries);
    const double statusWalk = entriesPerSecond(r, "BM_ExtenStatusStreamWalk", StatusEntries);
    // The buffer is filled anew for the second heading.
    std::snprintf(title,
                  sizeof title,
                  "Extension status, %d entries (%d characters): entries/s, median of %d",
                  StatusEntries,
                  int(extenStatusText().size()),
                  r.repetitions("BM_ExtenStatusParse"));
    r.heading(title);
    r.figure("ExtenStatusRespMsg::parseMessage", status, "entries/s");
    r.figure("anchor: QXmlStreamReader, tokens only", statusWalk, "entries/s");
    r.ratio("parser time / token walk time",
            r.seconds("BM_ExtenStatusParse"),
            r.seconds("BM_ExtenStatusStreamWalk"),
            BenchReport::AtMost,
            2.0);
}

} // namespace

int main(int argc, char **argv)
{
    // Installed before the run, so that writing log messages doesn't count towards the parsers'
    // times.
    qInstallMessageHandler(quiet);
    return BenchReport::run(argc, argv, summary);
}
