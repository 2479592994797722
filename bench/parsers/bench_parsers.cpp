// Speed of the directory parsers on large replies: a 20,000-entry phonebook
// and a 5,000-entry extension status list, each against a plain
// QXmlStreamReader walk over the same text (tokens only, nothing kept).
//
// Run: ./build/bench/parsers/bench_parsers
// Each benchmark runs five times; after the runs it prints entries per
// second of the fastest run and the ratio to the walk (the fastest run is
// the one least disturbed by the rest of the machine).

#include "ExtenStatusRespMsg.h"
#include "PBookRespMsg.h"

#include <benchmark/benchmark.h>

#include <QtCore/QString>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QtGlobal>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{

constexpr int PhoneBookEntries = 20000;
constexpr int StatusEntries = 5000;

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
                                 "D&apos;Angelo"};
const char *const companies[] = {"Acme &amp; Figli S.p.A.",
                                 "Società Trasporti Nord",
                                 "Studio Legale Conti",
                                 "Zeltrona S.r.l."};
const char *const units[] = {"Vendite", "Amministrazione", "Supporto", "R&amp;D"};

QString envelope(const QString &body)
{
    return QStringLiteral(
               "<ZCTI><API>5.2</API><UUID>{0f0e0d0c-0000-4000-8000-000000000001}"
               "</UUID><Timestamp>2024-01-31T13:45:07.123</Timestamp><Response>")
        + body + QStringLiteral("</Response></ZCTI>");
}

QString contact(const char *type, const QString &value)
{
    return QStringLiteral("<Contact><Type>%1</Type><Value>%2</Value></Contact>").arg(QLatin1String(type), value);
}

// Every fifth entry private; numbers, a mobile and an e-mail address each.
const QString &phoneBookText()
{
    static const QString text = [] {
        QString body = QStringLiteral(
            "<PhoneBookList><PhoneBook><PhoneBookFolder>Public"
            "</PhoneBookFolder>");
        for (int i = 0; i < PhoneBookEntries; ++i) {
            const QString n = QString::number(i);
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

const QString &extenStatusText()
{
    static const QString text = [] {
        QString body = QStringLiteral("<ExtenStatusList>");
        for (int i = 0; i < StatusEntries; ++i) {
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

double minimum(const std::vector<double> &values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

void configure(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ComputeStatistics("min", minimum)
        ->ReportAggregatesOnly(true);
}

void walk(benchmark::State &state, const QString &text, int entries)
{
    for (auto _ : state) {
        QXmlStreamReader reader(text);
        while (!reader.atEnd())
            reader.readNext();
        if (reader.hasError())
            state.SkipWithError("the benchmark text is not well-formed XML");
        benchmark::DoNotOptimize(reader.characterOffset());
    }
    state.counters["entries"] = entries;
}

void BM_PhoneBookParse(benchmark::State &state)
{
    const QString &text = phoneBookText();
    for (auto _ : state) {
        const PBookRespMsg message = PBookRespMsg::parseMessage(text);
        const int parsed =
            message.phoneBookList.value(0).entries.size() + message.phoneBookList.value(1).entries.size();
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

void BM_ExtenStatusParse(benchmark::State &state)
{
    const QString &text = extenStatusText();
    for (auto _ : state) {
        const ExtenStatusRespMsg message = ExtenStatusRespMsg::parseMessage(text);
        if (message.extenStatusList.size() != StatusEntries)
            state.SkipWithError("entries lost");
        benchmark::DoNotOptimize(message.extenStatusList.size());
    }
    state.counters["entries"] = StatusEntries;
}
BENCHMARK(BM_ExtenStatusParse)->Apply(configure);

void BM_ExtenStatusStreamWalk(benchmark::State &state)
{
    walk(state, extenStatusText(), StatusEntries);
}
BENCHMARK(BM_ExtenStatusStreamWalk)->Apply(configure);

// Keeps the entries per second of each benchmark's fastest run.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min" || run.error_occurred)
                continue;
            const auto it = run.counters.find("entries");
            const double seconds = run.GetAdjustedRealTime() / 1000.0; // in ms
            if (it != run.counters.end() && seconds > 0)
                rates[run.run_name.function_name] = it->second.value / seconds;
        }
    }
    double rate(const std::string &name) const
    {
        const auto it = rates.find(name);
        return it == rates.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> rates;
};

// The parsers log every message they read; here that is only noise.
void quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quiet);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-34s %14s %14s %10s\n", "reply", "parser entries/s", "walk entries/s", "walk/parser");
    const struct {
        const char *title;
        const char *parser;
        const char *walk;
        int chars;
    } rows[] = {
        {"phonebook, 20,000 entries", "BM_PhoneBookParse", "BM_PhoneBookStreamWalk", int(phoneBookText().size())},
        {"extension status, 5,000 entries",
         "BM_ExtenStatusParse",
         "BM_ExtenStatusStreamWalk",
         int(extenStatusText().size())},
    };
    for (const auto &row : rows) {
        const double parsed = reporter.rate(row.parser);
        const double walked = reporter.rate(row.walk);
        if (parsed > 0 && walked > 0) {
            std::printf("%-34s %14.0f %14.0f %10.2f   (%d characters; aim: <= 2.00)\n",
                        row.title,
                        parsed,
                        walked,
                        walked / parsed,
                        row.chars);
        }
    }
    return 0;
}
