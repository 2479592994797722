// Table helpers of the parser tests: a compact text of a value's fields and
// the standard columns of a reply table with their check.
#pragma once

#include "InboundTestSupport.h"

#include <QtTest/QtTest>

#include <initializer_list>
#include <utility>

namespace ParserChecks
{

// "name=value" of the fields that are set, in the order given.
inline QString fieldsText(std::initializer_list<std::pair<const char *, QString>> fields)
{
    QStringList parts;
    for (const auto &field : fields) {
        if (!field.second.isEmpty())
            parts << QLatin1String(field.first) + QLatin1Char('=') + field.second;
    }
    return parts.join(QLatin1Char(' '));
}

// Columns of a reply table: the message text, the outcome, the own fields
// as one text, the envelope read and the debug lines.
inline void addReplyColumns()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("envelope");
    QTest::addColumn<QStringList>("log");
}

// Runs `parse` (text -> message and its fields as one text) on the current
// row and checks every column; returns the message.
template<typename Parse>
auto checkReply(Parse parse) -> decltype(parse(QString()).first)
{
    QFETCH(QString, xml);
    QFETCH(bool, valid);
    QFETCH(QString, error);
    QFETCH(QString, fields);
    QFETCH(QString, envelope);
    QFETCH(QStringList, log);

    InboundTest::LogCapture capture;
    const auto parsed = parse(xml);
    [&] {
        QCOMPARE(parsed.first.valid, valid);
        QCOMPARE(parsed.first.errorString, error);
        QCOMPARE(parsed.second, fields);
        QCOMPARE(InboundTest::envelopeOf(parsed.first), envelope);
        QCOMPARE(InboundTest::LogCapture::lines(), log);
    }();
    return parsed.first;
}

} // namespace ParserChecks
