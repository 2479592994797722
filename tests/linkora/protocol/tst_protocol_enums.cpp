/*
 * Checks how the protocol enums convert to text and back: listed values in both directions, values
 * that have no text, and the reading of empty, unknown or differently cased text. The data slots
 * name an enum by string, and converters() maps that string to functions working on plain ints, so
 * one test body serves all of the enums. A name missing from that table yields empty functions,
 * and calling one throws std::bad_function_call. The last slot checks apart from this how the
 * service dial codes divide into two kinds.
 */
#include "LinkoraEnums.h"

#include <QtTest/QtTest>

#include <functional>

using namespace LINKORA;

namespace
{

// Uses int on both sides so that converters of different enum types fit into one table.
struct Converters {
    std::function<QString(int)> toText;
    std::function<int(const QString &)> fromText; // empty for to-text-only enums
};

// Wraps a pair of typed converters. The lambdas hold copies of the function pointers, so they stay
// usable after this returns. Ints are cast to the enum without a check, which lets the tests pass
// numbers that no enumerator has, such as -2.
template<typename E>
Converters make(QString (*to)(E), E (*from)(const QString &))
{
    Converters c;
    c.toText = [to](int v) {
        return to(E(v));
    };
    // With a null `from` the member stays an empty std::function, which callers can test like a
    // bool.
    if (from)
        c.fromText = [from](const QString &t) {
            return int(from(t));
        };
    return c;
}

const QHash<QString, Converters> &converters()
{
    // Built on the first call and shared afterwards. ServiceDialCodeType must name its template
    // argument, because E cannot be deduced from a nullptr.
    static const QHash<QString, Converters> all = {
        {QStringLiteral("BlfStatus"), make(blfStatusToString, blfStatusFromString)},
        {QStringLiteral("DtmfMode"), make(dtmfModeToString, dtmfModeFromString)},
        {QStringLiteral("MsgLevel"), make(msgLevelToString, msgLevelFromString)},
        {QStringLiteral("ChatPresence"), make(chatPresenceToString, chatPresenceFromString)},
        {QStringLiteral("VmMsgType"), make(vmMsgTypeToString, vmMsgTypeFromString)},
        {QStringLiteral("VmMsgTypeFlag"), make(vmMsgTypeFlagToString, vmMsgTypeFlagFromString)},
        {QStringLiteral("ContactType"), make(contactTypeToString, contactTypeFromString)},
        {QStringLiteral("ContactNumberType"), make(numTypeToString, numTypeFromString)},
        {QStringLiteral("AppMode"), make(appModeToString, appModeFromString)},
        {QStringLiteral("NotificationService"), make(notificationServiceToString, notificationServiceFromString)},
        {QStringLiteral("ServiceDialCodeType"), make<ServiceDialCodeType>(serviceDialCodeTypeToString, nullptr)},
        {QStringLiteral("CallCenterRole"), make(callCenterRoleToString, callCenterRoleFromString)},
        {QStringLiteral("PeriodType"), make(periodTypeToString, periodTypeFromString)},
        {QStringLiteral("QueueOperatorMembership"),
         make(queueOperatorMembershipToString, queueOperatorMembershipFromString)},
    };
    return all;
}

// One value and its text in the tables below, kept as a plain literal and turned into a QString
// when the row is added.
struct Row {
    int value;
    const char *text;
};

} // namespace

class TestProtocolEnums : public QObject
{
    Q_OBJECT

private slots:
    void wholeTables_data();
    void wholeTables();
    void valuesWithoutText_data();
    void valuesWithoutText();
    void readingRules_data();
    void readingRules();
    void serviceDialCodeKinds();
};

void TestProtocolEnums::wholeTables_data()
{
    QTest::addColumn<QString>("enumName");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    // Lists only pairs that convert in both directions, or to text alone for ServiceDialCodeType.
    // The numbers are part of what is checked and have gaps: BlfStatus jumps from 2 to 8, and its
    // INUSE_RINGING is 9, the sum of INUSE 1 and RINGING 8. VmMsgTypeFlag uses the single bits 1,
    // 2 and 4, unlike VmMsgType, which counts 0, 1, 2 for the same texts.
    const QList<QPair<QString, QVector<Row>>> tables = {
        {QStringLiteral("BlfStatus"),
         {{-1, "NOTFOUND"},
          {0, "IDLE"},
          {1, "INUSE"},
          {2, "BUSY"},
          {8, "RINGING"},
          {9, "INUSE_RINGING"},
          {16, "ONHOLD"},
          {17, "INUSE_ONHOLD"}}},
        {QStringLiteral("DtmfMode"), {{1, "RFC2833"}, {2, "SIPINFO"}, {3, "INBAND"}}},
        {QStringLiteral("MsgLevel"),
         {{0, "FATAL"}, {1, "CRITICAL"}, {2, "WARNING"}, {3, "INFO"}, {4, "DEBUG"}, {5, "USER REQUEST"}}},
        {QStringLiteral("ChatPresence"),
         {{0, "ONLINE"}, {1, "AVAILABLE"}, {2, "AWAY"}, {3, "BUSY"}, {4, "XAWAY"}, {5, "OFFLINE"}}},
        {QStringLiteral("VmMsgType"), {{0, "NEW"}, {1, "OLD"}, {2, "URGENT"}}},
        {QStringLiteral("VmMsgTypeFlag"), {{1, "NEW"}, {2, "OLD"}, {4, "URGENT"}}},
        {QStringLiteral("ContactType"),
         {{0, "exten"}, {1, "zarafa"}, {2, "gmail"}, {3, "linkedin"}, {4, "facebook"}, {5, "outlook"}}},
        {QStringLiteral("ContactNumberType"), {{0, "WORK"}, {1, "MOBILE"}, {2, "HOME"}}},
        {QStringLiteral("AppMode"),
         {{1, "zcti_pro"},
          {2, "zcti_phone"},
          {3, "zatc_cti"},
          {4, "zatc_phone"},
          {5, "zlogger"},
          {6, "zcti_mobile"},
          {7, "zcti_mobile_phone"}}},
        {QStringLiteral("NotificationService"),
         {{1, "FIREBASE"}, {2, "APPLEPUSHKIT"}, {3, "APPLEPUSHKIT_DEV"}, {4, "APNS"}, {5, "APNS_DEV"}}},
        {QStringLiteral("ServiceDialCodeType"),
         {{1, "echo"},
          {2, "voicemail"},
          {3, "conference"},
          {4, "disa"},
          {5, "pickUp"},
          {6, "parkcode"},
          {7, "parkFirstSlot"},
          {8, "parkLastSlot"},
          {9, "directPickUp"},
          {10, "ufwdSet"},
          {11, "ufwdUnset"},
          {12, "speedDial"},
          {13, "speedDialPers"},
          {14, "superDirectPickUp"},
          {15, "superGroupPickUp"},
          {16, "spy"},
          {17, "forkMobileSet"},
          {18, "forkMobileUnset"},
          {19, "electLock"},
          {20, "electUnlock"},
          {21, "outboundPrefix"},
          {22, "atXfer"},
          {23, "atXferCancel"},
          {24, "atXferShuttle"},
          {25, "atXfer3Conf"},
          {26, "blindXfer"},
          {27, "fastTransfer"},
          {28, "recording"},
          {29, "parking"},
          {30, "cancel"}}},
        {QStringLiteral("CallCenterRole"), {{1, "OPERATOR"}, {2, "SUPERVISOR"}}},
        {QStringLiteral("PeriodType"),
         {{0, "LASTHOUR"},
          {1, "TODAY"},
          {2, "CURRWEEK"},
          {3, "CURRMONTH"},
          {4, "30DAYS"},
          {5, "60DAYS"},
          {6, "90DAYS"},
          {7, "YESTERDAY"},
          {8, "PREVWEEK"},
          {9, "PREVMONTH"},
          {10, "CUSTOM"}}},
        {QStringLiteral("QueueOperatorMembership"), {{0, "static"}, {1, "dynamic"}}},
    };
    for (const auto &table : tables) {
        for (const Row &row : table.second) {
            // addRow() formats like printf, so a failure is reported under a name such as
            // "BlfStatus -1" that points to the enum and the value.
            QTest::addRow("%s %d", qPrintable(table.first), row.value)
                << table.first << row.value << QString::fromLatin1(row.text);
        }
    }
}

// Every value writes its text and the text reads back as the value.
void TestProtocolEnums::wholeTables()
{
    QFETCH(QString, enumName);
    QFETCH(int, value);
    QFETCH(QString, text);

    // value() returns a copy, and binding it to a const reference keeps that copy alive until the
    // end of the function.
    const Converters &c = converters().value(enumName);
    QCOMPARE(c.toText(value), text);
    if (c.fromText)
        QCOMPARE(c.fromText(text), value);
}

// Numbers around and between the listed ones, which must give empty text and not a neighbour's.
void TestProtocolEnums::valuesWithoutText_data()
{
    QTest::addColumn<QString>("enumName");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    // 4 is also what BlfStatus returns for a text it does not know, so an unknown status turns
    // into empty text when written again.
    QTest::newRow("BlfStatus 4") << "BlfStatus" << 4 << "";
    QTest::newRow("BlfStatus -2") << "BlfStatus" << -2 << "";
    QTest::newRow("BlfStatus 3") << "BlfStatus" << 3 << "";
    QTest::newRow("DtmfMode 0") << "DtmfMode" << 0 << "";
    QTest::newRow("MsgLevel 6") << "MsgLevel" << 6 << "";
    QTest::newRow("MsgLevel -1") << "MsgLevel" << -1 << "";
    QTest::newRow("ChatPresence -1") << "ChatPresence" << -1 << "";
    QTest::newRow("VmMsgTypeFlag 0") << "VmMsgTypeFlag" << 0 << "";
    // Combined flags have no text of their own: 3 is NEW with OLD and gives an empty string, not a
    // joined one.
    QTest::newRow("VmMsgTypeFlag 3") << "VmMsgTypeFlag" << 3 << "";
    QTest::newRow("VmMsgTypeFlag 5") << "VmMsgTypeFlag" << 5 << "";
    QTest::newRow("VmMsgTypeFlag 6") << "VmMsgTypeFlag" << 6 << "";
    QTest::newRow("VmMsgTypeFlag 7") << "VmMsgTypeFlag" << 7 << "";
    // The one row with a text. 6 writes the same "exten" as 0, and that text reads back as 0, so 6
    // cannot stand in the two-way tables.
    QTest::newRow("ContactType 6 is exten") << "ContactType" << 6 << "exten";
    QTest::newRow("ContactType 7") << "ContactType" << 7 << "";
    QTest::newRow("AppMode 0") << "AppMode" << 0 << "";
    QTest::newRow("AppMode 8") << "AppMode" << 8 << "";
    QTest::newRow("NotificationService 0") << "NotificationService" << 0 << "";
    QTest::newRow("ServiceDialCodeType 0") << "ServiceDialCodeType" << 0 << "";
    QTest::newRow("ServiceDialCodeType 31") << "ServiceDialCodeType" << 31 << "";
    QTest::newRow("CallCenterRole 0") << "CallCenterRole" << 0 << "";
    QTest::newRow("CallCenterRole 3") << "CallCenterRole" << 3 << "";
    QTest::newRow("PeriodType -1") << "PeriodType" << -1 << "";
    QTest::newRow("PeriodType 11") << "PeriodType" << 11 << "";
    QTest::newRow("QueueOperatorMembership -1") << "QueueOperatorMembership" << -1 << "";
    QTest::newRow("QueueOperatorMembership 2") << "QueueOperatorMembership" << 2 << "";
}

void TestProtocolEnums::valuesWithoutText()
{
    QFETCH(QString, enumName);
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(converters().value(enumName).toText(value), text);
}

// Unknown texts, case rules and the special empty-text results.
void TestProtocolEnums::readingRules_data()
{
    // The result for an unknown text differs by enum: 4 for BlfStatus, 1 for ContactType, 0 for
    // DtmfMode, VmMsgTypeFlag, NotificationService and CallCenterRole, and -1 for the others
    // listed here. Code that checks for failure has to use the value of its own enum.
    QTest::addColumn<QString>("enumName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("blf lower case") << "BlfStatus"
                                    << "idle" << 4;
    QTest::newRow("blf empty") << "BlfStatus"
                               << "" << 4;
    // Blanks are not trimmed, so a leading one makes the text unknown.
    QTest::newRow("blf blank kept") << "BlfStatus"
                                    << " IDLE" << 4;
    QTest::newRow("dtmf unknown") << "DtmfMode"
                                  << "rfc2833" << 0;
    QTest::newRow("level underscore") << "MsgLevel"
                                      << "USER_REQUEST" << -1;
    QTest::newRow("presence unknown") << "ChatPresence"
                                      << "online" << -1;
    QTest::newRow("vm type unknown") << "VmMsgType"
                                     << "new" << -1;
    // Empty text means all the flags, 1 + 2 + 4 = 7, while an unknown text means none.
    QTest::newRow("vm flag empty is all") << "VmMsgTypeFlag"
                                          << "" << 7;
    QTest::newRow("vm flag lower case") << "VmMsgTypeFlag"
                                        << "new" << 0;
    QTest::newRow("contact any case") << "ContactType"
                                      << "Outlook" << 5;
    QTest::newRow("contact exten is 0") << "ContactType"
                                        << "EXTEN" << 0;
    // Empty and unknown texts both give 1, which is also the value of "zarafa", so the result
    // alone does not show whether the text was recognised.
    QTest::newRow("contact empty") << "ContactType"
                                   << "" << 1;
    QTest::newRow("contact unknown") << "ContactType"
                                     << "google" << 1;
    QTest::newRow("number type lower") << "ContactNumberType"
                                       << "work" << -1;
    // Empty and unknown are kept apart here: no text gives 0, and a text in the wrong case gives
    // -1.
    QTest::newRow("app mode empty") << "AppMode"
                                    << "" << 0;
    QTest::newRow("app mode upper") << "AppMode"
                                    << "ZCTI_PRO" << -1;
    QTest::newRow("push empty") << "NotificationService"
                                << "" << 0;
    QTest::newRow("push unknown") << "NotificationService"
                                  << "apns" << 0;
    QTest::newRow("role any case") << "CallCenterRole"
                                   << "supervisor" << 2;
    QTest::newRow("role unknown") << "CallCenterRole"
                                  << "boss" << 0;
    // Case is ignored for this enum, but a blank inside the text is not: "LAST HOUR" fails where
    // "LASTHOUR" is the listed text.
    QTest::newRow("period lower") << "PeriodType"
                                  << "today" << 1;
    QTest::newRow("period mixed") << "PeriodType"
                                  << "Custom" << 10;
    QTest::newRow("period digits") << "PeriodType"
                                   << "30days" << 4;
    QTest::newRow("period blank") << "PeriodType"
                                  << "LAST HOUR" << -1;
    QTest::newRow("membership upper") << "QueueOperatorMembership"
                                      << "STATIC" << 0;
    QTest::newRow("membership mixed") << "QueueOperatorMembership"
                                      << "Dynamic" << 1;
    // The fallback has to be -1, since 0 already means "static".
    QTest::newRow("membership empty") << "QueueOperatorMembership"
                                      << "" << -1;
}

void TestProtocolEnums::readingRules()
{
    QFETCH(QString, enumName);
    QFETCH(QString, text);
    QFETCH(int, value);
    // Calls fromText without testing it, so a row for ServiceDialCodeType, which has none, would
    // throw.
    QCOMPARE(converters().value(enumName).fromText(text), value);
}

void TestProtocolEnums::serviceDialCodeKinds()
{
    // Runs past both ends of the range, so -1, 0, 31 and 32 must belong to neither kind. The
    // border lies between 21 and 22, and each code from 1 to 30 falls into exactly one kind. Type
    // 4 counts as numbering plan here, although the service list parser makes no entry for it.
    for (int code = -1; code <= 32; ++code) {
        const auto type = ServiceDialCodeType(code);
        QCOMPARE(isNumberingPlanServiceDialCode(type), code >= 1 && code <= 21);
        QCOMPARE(isInCallServiceDialCode(type), code >= 22 && code <= 30);
    }
}

// Creates no application object, which is enough because the conversions need neither an event
// loop nor a GUI.
QTEST_APPLESS_MAIN(TestProtocolEnums)
#include "tst_protocol_enums.moc"
