/*
 * Checks how phone book contacts are accepted, turned into shortcut fields and written as XML, and
 * that the program's value types work in queued signals. Test rows describe contacts as short
 * strings, which a helper parses and the tests feed to an entry in order. Other helpers flatten
 * the resulting shortcuts, default marks or XML into one string to compare. The last test sends an
 * entry and call flags from a worker thread to the test thread.
 */
#include "CallAttribute.h"
#include "LinkoraEnums.h"
#include "LinkoraMetaTypes.h"
#include "PhoneBookEntry.h"
#include "ServerCommand.h"

#include <QtTest/QtTest>

namespace
{

// "type/label/value" items separated by ";", a trailing "*" marks a default.
QList<ContactEntry> contactsFrom(const QString &spec)
{
    QList<ContactEntry> contacts;
    // Each item is a copy, so chopping the mark leaves the split list alone. An empty spec yields
    // no contacts, which the "bare entry" row relies on.
    for (QString item : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        ContactEntry contact;
        contact.isDefault = item.endsWith(QLatin1Char('*'));
        // The mark has to go before the split, or it would end up in the value: "phone/work/1*"
        // becomes type "phone", label "work", value "1".
        if (contact.isDefault)
            item.chop(1);
        const QStringList parts = item.split(QLatin1Char('/'));
        // value() returns an empty string for a missing part, so a short item gives an incomplete
        // contact instead of an out-of-range access.
        contact.type = parts.value(0);
        contact.label = parts.value(1);
        contact.value = parts.value(2);
        contacts << contact;
    }
    return contacts;
}

QString shortcutsOf(const PhoneBookEntry &entry)
{
    return QStringList{entry.exten, entry.phone, entry.mobile, entry.home, entry.email}.join(QLatin1Char('|'));
}

// One digit per stored contact, in list order, so the length also shows how many contacts were
// kept.
QString defaultMarksOf(const PhoneBookEntry &entry)
{
    QString marks;
    for (const ContactEntry &contact : entry.contacts)
        marks += contact.isDefault ? QLatin1Char('1') : QLatin1Char('0');
    return marks;
}

QString xmlOf(const PhoneBookEntry &entry)
{
    QString text;
    QXmlStreamWriter writer(&text);
    entry.writeXml(writer);
    return text;
}

} // namespace

// Q_OBJECT in a .cpp file needs the matching .moc include at the end of the file.
class Emitter : public QObject
{
    Q_OBJECT
public:
    // Runs in the calling thread; moving the object to a worker does not change that, so the
    // caller has to get there through invokeMethod.
    void send(const PhoneBookEntry &entry, LINKORA::CallAttributeFlags flags)
    {
        emit entryReady(entry, flags);
    }
signals:
    // The argument types are spelled with their full scope because a queued connection may look
    // them up by the text of the signature.
    void entryReady(PhoneBookEntry entry, LINKORA::CallAttributeFlags flags);
};

class TestProtocolValues : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs each "_data" slot with the test of the same name and runs that test once per
    // row.
    void refusesIncompleteContacts_data();
    void refusesIncompleteContacts();
    void shortcuts_data();
    void shortcuts();
    void writeXml_data();
    void writeXml();
    void metaTypeNames_data();
    void metaTypeNames();
    void queuedAcrossThreads();
};

void TestProtocolValues::refusesIncompleteContacts_data()
{
    QTest::addColumn<QString>("contact");
    QTest::newRow("no value") << "phone/work/";
    QTest::newRow("no type") << "/work/123";
}

void TestProtocolValues::refusesIncompleteContacts()
{
    QFETCH(QString, contact);
    PhoneBookEntry entry;
    // A good contact goes in first, so the checks below can show that a refusal leaves both the
    // list and the shortcuts as they were.
    entry.addContact(contactsFrom(QStringLiteral("phone/work/1")).first());
    QVERIFY(!entry.addContact(contactsFrom(contact).first()));
    QCOMPARE(entry.contacts.size(), 1);
    QCOMPARE(shortcutsOf(entry), QStringLiteral("|1|||"));
}

// Contacts added in turn; shortcuts as "exten|phone|mobile|home|email".
void TestProtocolValues::shortcuts_data()
{
    QTest::addColumn<QString>("contacts");
    QTest::addColumn<QString>("shortcuts");
    QTest::addColumn<QString>("defaults");

    QTest::newRow("first work number stays") << "phone/work/1;phone/work/2"
                                             << "|1|||"
                                             << "00";
    // 5 fills mobile, then 1 takes the mark and fills phone. The last contact takes the mark from
    // 1 and replaces 5 with 6, yet phone stays 1: the mark is single per type, while shortcuts are
    // held per label.
    QTest::newRow("default takes mark and shortcut") << "phone/mobile/5;phone/work/1*;phone/mobile/6*"
                                                     << "|1|6||"
                                                     << "001";
    QTest::newRow("extension sets extension and phone") << "phone/exten/201"
                                                        << "201|201|||"
                                                        << "0";
    QTest::newRow("second extension changes nothing") << "phone/exten/201;phone/exten/202"
                                                      << "201|201|||"
                                                      << "00";
    QTest::newRow("default extension replaces both") << "phone/exten/201;phone/exten/202*"
                                                     << "202|202|||"
                                                     << "01";
    // The extension fills its own field but does not displace a phone number that is already set.
    QTest::newRow("extension after work number") << "phone/work/1;phone/exten/201"
                                                 << "201|1|||"
                                                 << "00";
    QTest::newRow("main number") << "phone/main/99"
                                 << "|99|||"
                                 << "0";
    QTest::newRow("work mobile and home") << "phone/work_mobile/3;phone/home/7"
                                          << "||3|7|"
                                          << "00";
    // An empty label is accepted, unlike an empty type or value, so all four contacts are stored
    // though none sets a shortcut.
    QTest::newRow("fax and other labels set nothing") << "phone/fax/4;phone//5;email/work/a@b;im/main/x"
                                                      << "||||"
                                                      << "0000";
    QTest::newRow("main address") << "email/main/a@b;email/main/c@d"
                                  << "||||a@b"
                                  << "00";
    // Marks of different types do not clear each other.
    QTest::newRow("marks kept across types") << "phone/work/1*;email/main/a@b*"
                                             << "|1|||a@b"
                                             << "11";
    QTest::newRow("labels compared exactly") << "phone/Work/1;Phone/work/2"
                                             << "||||"
                                             << "00";
}

void TestProtocolValues::shortcuts()
{
    QFETCH(QString, contacts);
    QFETCH(QString, shortcuts);
    QFETCH(QString, defaults);

    PhoneBookEntry entry;
    for (const ContactEntry &contact : contactsFrom(contacts))
        QVERIFY(entry.addContact(contact));
    QCOMPARE(shortcutsOf(entry), shortcuts);
    QCOMPARE(defaultMarksOf(entry), defaults);
}

void TestProtocolValues::writeXml_data()
{
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QString>("contacts");
    QTest::addColumn<QString>("xml");

    // An empty uuid leaves its element out, while empty names are still written as elements.
    QTest::newRow("bare entry")
        << ""
        << ""
        << "<User><First></First><Last></Last><Company></Company><Unit></Unit><Contacts/></User>";
    // Five of the six contacts appear, in the order added; the one without a label is skipped. A
    // main contact is named after its type, PHONE or EMAIL, and others after their label, so a
    // work email becomes WORK.
    QTest::newRow("kinds and skipped contacts")
        << "c-1"
        << "phone/home/7;phone/fax/8;email/work/w@x;phone//9;email/main/m@x;phone/main/0"
        << "<User><ContactUuid>c-1</ContactUuid><First></First><Last></Last><Company></Company>"
           "<Unit></Unit><Contacts><Contact><Type>HOME</Type><Value>7</Value></Contact>"
           "<Contact><Type>FAX</Type><Value>8</Value></Contact>"
           "<Contact><Type>WORK</Type><Value>w@x</Value></Contact>"
           "<Contact><Type>EMAIL</Type><Value>m@x</Value></Contact>"
           "<Contact><Type>PHONE</Type><Value>0</Value></Contact></Contacts></User>";
    QTest::newRow("escaped value")
        << ""
        << "phone/work/<1&2>"
        << "<User><First></First><Last></Last><Company></Company><Unit></Unit><Contacts>"
           "<Contact><Type>WORK</Type><Value>&lt;1&amp;2&gt;</Value></Contact></Contacts></User>";
}

void TestProtocolValues::writeXml()
{
    QFETCH(QString, uuid);
    QFETCH(QString, contacts);
    QFETCH(QString, xml);

    PhoneBookEntry entry;
    entry.contactUuid = uuid;
    // These fields are filled so that the full text comparison fails if any of them reaches the
    // XML.
    entry.displayName = QStringLiteral("not written");
    entry.address = QStringLiteral("not written");
    entry.favourite = true;
    for (const ContactEntry &contact : contactsFrom(contacts))
        entry.addContact(contact);
    QCOMPARE(xmlOf(entry), xml);
}

void TestProtocolValues::metaTypeNames_data()
{
    QTest::addColumn<QByteArray>("name");
    for (const char *name : {"PhoneBookEntry",
                             "ServerCommand",
                             "LINKORA::CallAttributeFlags",
                             "LINKORA::BlfStatus",
                             "LINKORA::AppMode",
                             "LINKORA::NotificationService",
                             "LINKORA::PeriodType",
                             "LINKORA::VmMsgType",
                             "LINKORA::VmMsgTypeFlag",
                             "LINKORA::NumberOutgoingPrefix"})
        QTest::newRow(name) << QByteArray(name);
}

// Queued connections find argument types by these names.
void TestProtocolValues::metaTypeNames()
{
    QFETCH(QByteArray, name);
    registerLinkoraMetaTypes();
    const int id = QMetaType::type(name.constData());
    QVERIFY(id != QMetaType::UnknownType);
    // An alias can resolve to a valid id that carries another name, so the name is also read back
    // from the id.
    QCOMPARE(QByteArray(QMetaType::typeName(id)), name);
}

// A value emitted in another thread arrives whole in the test thread.
void TestProtocolValues::queuedAcrossThreads()
{
    // Queued arguments are copied into an event, so their types must be known before the signal is
    // emitted.
    registerLinkoraMetaTypes();
    QThread worker;
    Emitter emitter;
    emitter.moveToThread(&worker);
    worker.start();

    PhoneBookEntry received;
    LINKORA::CallAttributeFlags receivedFlags;
    // Set in the slot, this shows both that the call arrived and in which thread it ran.
    QThread *deliveredIn = nullptr;
    QObject receiver;
    connect(
        &emitter,
        &Emitter::entryReady,
        &receiver,
        [&](PhoneBookEntry entry, LINKORA::CallAttributeFlags flags) {
            received = entry;
            receivedFlags = flags;
            deliveredIn = QThread::currentThread();
        },
        Qt::QueuedConnection);

    PhoneBookEntry sent;
    sent.firstName = QStringLiteral("Anna");
    sent.addContact(contactsFrom(QStringLiteral("phone/exten/201")).first());
    // The emitter lives in the worker, so this call is queued and runs there. The lambda holds its
    // own copy of the entry.
    QMetaObject::invokeMethod(&emitter, [&emitter, sent]() {
        emitter.send(sent, LINKORA::TO_QUEUE | LINKORA::FROM_IBL);
    });

    // Runs the event loop while waiting; without it the queued slot could not be delivered to this
    // thread.
    QTRY_COMPARE(deliveredIn, QThread::currentThread());
    QCOMPARE(received.firstName, QStringLiteral("Anna"));
    QCOMPARE(received.exten, QStringLiteral("201"));
    QCOMPARE(received.contacts.size(), 1);
    // Both flags must survive the trip, combined in one value.
    QCOMPARE(int(receivedFlags), 0x42);

    // The thread must have finished before the locals are destroyed, since destroying a running
    // QThread aborts the program.
    worker.quit();
    worker.wait();
}

QTEST_GUILESS_MAIN(TestProtocolValues)
#include "tst_protocol_values.moc"
