#pragma once

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>

// Dates of call records, written "yyyy-MM-dd hh:mm:ss" in local time. Texts
// of exactly that shape are read by hand, because the general parser and its
// local-time conversion cost microseconds per record and histories hold tens
// of thousands; any other text goes to Qt's parser and gives what it gives.
namespace CdrDateText
{
// The text's first ten characters as "yyyy-MM-dd"; invalid when they are no date.
QDate dayOf(const QString &text);

// The record's time as "yyyy-MM-dd hh:mm:ss" in local time. The PBX writes
// "yyyy-MM-ddThh:mm:ss[.zzz]" in UTC, or with its offset ("Z", "+01:00",
// "+0100"); a text already in the local form, or of any other shape, is
// kept as it stands.
QString toLocal(const QString &text);

// Whether the text is a valid date and time earlier than `limit`, a local midnight.
bool isBefore(const QString &text, const QDateTime &limit);
} // namespace CdrDateText
