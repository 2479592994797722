// The directory data the window's benchmarks and tests have the fake CTI server send:
// phonebooks, extension lists and call lists of any size, as the PBX writes them,
// each one whole message.
#pragma once

#include "FakeCtiServer.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace DirectoryXml
{
// The wire data is written straight as UTF-8, one buffer a message: the
// client's memory is measured, and text built for the server would count in
// the process's peak.
inline void el(QByteArray &out, const char *name, const QByteArray &value)
{
    out += '<';
    out += name;
    out += '>';
    out += value;
    out += "</";
    out += name;
    out += '>';
}

inline QByteArray num(int n)
{
    return QByteArray::number(n);
}

inline void contactEl(QByteArray &out, const char *type, const QByteArray &value)
{
    out += "<Contact>";
    el(out, "Type", type);
    el(out, "Value", value);
    out += "</Contact>";
}

// One message around `body` as the fake server frames it.
inline QByteArray enveloped(const QByteArray &body)
{
    const QByteArray marker = "\x01";
    const QByteArray frame = FakeCtiServer::envelope(QString::fromLatin1(marker)).toUtf8();
    const int at = frame.indexOf(marker);
    QByteArray out;
    out.reserve(frame.size() + body.size());
    out += frame.left(at);
    out += body;
    out += frame.mid(at + marker.size());
    return out;
}

inline QByteArray phonebook(int contacts)
{
    QByteArray xml = "<PhoneBookList><PhoneBook><PhoneBookFolder>Public</PhoneBookFolder>";
    xml.reserve(contacts * 330 + 100);
    for (int i = 0; i < contacts; ++i) {
        xml += "<User>";
        el(xml, "ContactUuid", 'c' + num(i));
        el(xml, "First", "Name" + num(i));
        el(xml, "Last", "Surname" + num(i % 997));
        el(xml, "Company", "Company " + num(i % 101));
        xml += "<Contacts>";
        contactEl(xml, "WORK", "02 " + num(1000000 + i));
        contactEl(xml, "MOBILE", "+39 333 " + num(2000000 + i));
        contactEl(xml, "EMAIL", "name" + num(i) + "@example.com");
        xml += "</Contacts></User>";
    }
    return enveloped(xml + "</PhoneBook></PhoneBookList>");
}

inline QByteArray extensions(int count)
{
    QByteArray xml = "<ExtenList>";
    xml.reserve(count * 260 + 100);
    for (int i = 0; i < count; ++i) {
        xml += "<User>";
        el(xml, "First", "Op" + num(i));
        el(xml, "Last", "Ext");
        contactEl(xml, "exten", num(1000 + i));
        xml += "</User>";
    }
    xml += "</ExtenList><ExtenStatusList>";
    for (int i = 0; i < count; ++i) {
        xml += "<ExtenStatus>";
        el(xml, "Exten", num(1000 + i));
        el(xml, "CtiLogged", "1");
        el(xml, "BlfStatus", num(i % 3));
        xml += "</ExtenStatus>";
    }
    return enveloped(xml + "</ExtenStatusList>");
}

inline QByteArray callRecords(int count, int offset)
{
    const QByteArray date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
    QByteArray xml = "<CallList>";
    xml.reserve(count * 200 + 100);
    for (int i = 0; i < count; ++i) {
        const bool in = i % 2;
        xml += "<Call>";
        el(xml, "Caller", in ? "02" + num(1000000 + i % 5000) : QByteArray("201"));
        el(xml, "Called", in ? QByteArray("201") : num(1000 + i % 5000));
        el(xml, "Direction", in ? "1" : "4");
        el(xml, "Status", "8");
        el(xml, "Date", date);
        el(xml, "Duration", num(i % 4000));
        el(xml, "EntryUid", num(offset + i));
        xml += "</Call>";
    }
    return enveloped(xml + "</CallList>");
}
} // namespace DirectoryXml
