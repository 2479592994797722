// The directory data the window benchmarks have the fake CTI server send:
// phonebooks, extension lists and call lists of any size, as the PBX writes them.
#pragma once

#include "WindowFixture.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace DirectoryXml
{
// The value goes through el() as a QString, while `type` is read as Latin-1 and so should be a
// plain literal.
inline QString contactEl(const char *type, const QString &value)
{
    return QStringLiteral("<Contact>") + el("Type", QString::fromLatin1(type)) + el("Value", value)
        + QStringLiteral("</Contact>");
}

// Contact i has the work number "02 <1000000 + i>" and the mobile "+39 333 <2000000 + i>".
inline QString phonebook(int contacts)
{
    QString xml = QStringLiteral("<PhoneBookList><PhoneBook><PhoneBookFolder>Public</PhoneBookFolder>");
    for (int i = 0; i < contacts; ++i) {
        // Uuids, first names and numbers are unique, but surnames repeat every 997 contacts and
        // companies every 101, so large books hold namesakes and shared companies. Contact 1000 is
        // "Name1000 Surname3" of "Company 91", with work number "02 1001000".
        xml += QStringLiteral("<User>") + el("ContactUuid", QStringLiteral("c%1").arg(i))
            + el("First", QStringLiteral("Name%1").arg(i)) + el("Last", QStringLiteral("Surname%1").arg(i % 997))
            + el("Company", QStringLiteral("Company %1").arg(i % 101)) + QStringLiteral("<Contacts>")
            + contactEl("WORK", QStringLiteral("02 %1").arg(1000000 + i))
            + contactEl("MOBILE", QStringLiteral("+39 333 %1").arg(2000000 + i))
            + contactEl("EMAIL", QStringLiteral("name%1@example.com").arg(i)) + QStringLiteral("</Contacts></User>");
    }
    return xml + QStringLiteral("</PhoneBook></PhoneBookList>");
}

// Writes two lists over the same numbers, 1000 + i, so each status entry has its user. BlfStatus
// cycles through 0, 1 and 2: entry 4 is "Op4", extension 1004, status 1.
inline QString extensions(int count)
{
    QString xml = QStringLiteral("<ExtenList>");
    for (int i = 0; i < count; ++i)
        xml += QStringLiteral("<User>") + el("First", QStringLiteral("Op%1").arg(i)) + el("Last", QStringLiteral("Ext"))
            + contactEl("exten", QString::number(1000 + i)) + QStringLiteral("</User>");
    xml += QStringLiteral("</ExtenList><ExtenStatusList>");
    for (int i = 0; i < count; ++i)
        xml += QStringLiteral("<ExtenStatus>") + el("Exten", QString::number(1000 + i))
            + el("CtiLogged", QStringLiteral("1")) + el("BlfStatus", QString::number(i % 3))
            + QStringLiteral("</ExtenStatus>");
    return xml + QStringLiteral("</ExtenStatusList>");
}

// Calls of today, every other one incoming, with entry uids from offset on.
inline QString callRecords(int count, int offset)
{
    // Read once before the loop, so all records of one list carry the same time.
    const QString date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QString xml = QStringLiteral("<CallList>");
    for (int i = 0; i < count; ++i) {
        // Odd indexes are incoming, so the first record is an outgoing call.
        const bool in = i % 2;
        // The other party's number repeats every 5000 records. Incoming callers have the digits of
        // phonebook()'s work numbers without the blank: record 7 comes from "021000007", contact
        // 7's number, and so does record 5007. Outgoing calls go to numbers counted from 1000 like
        // those of extensions(), so record 4 calls 1004. Lists requested one after another need
        // offsets at least `count` apart to keep their uids distinct.
        xml += QStringLiteral("<Call>")
            + el("Caller", in ? QStringLiteral("02%1").arg(1000000 + i % 5000) : QStringLiteral("201"))
            + el("Called", in ? QStringLiteral("201") : QString::number(1000 + i % 5000))
            + el("Direction", in ? QStringLiteral("1") : QStringLiteral("4")) + el("Status", QStringLiteral("8"))
            + el("Date", date) + el("Duration", QString::number(i % 4000)) + el("EntryUid", QString::number(offset + i))
            + QStringLiteral("</Call>");
    }
    return xml + QStringLiteral("</CallList>");
}
} // namespace DirectoryXml
