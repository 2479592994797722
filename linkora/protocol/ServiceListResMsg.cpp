/*
 * Translates between the service code reply and a map keyed by code type. Two tables drive the
 * reading: a row ties a type to the function naming its element, and in-call rows add a fallback
 * code. parseMessage() cuts out the two groups and inserts an entry for every row. Writing does
 * not use the tables: writeGroup() walks the map and a predicate decides which codes belong to the
 * group.
 */
#include "ServiceListResMsg.h"

#include "InboundFields.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static ServiceListResMsg ServiceListResMsg::parseMessage(const QString &)";
const char kParsedOk[] = "Service List resp msg parsed ok";

// A new numbering-plan code needs a row in the table to be read, and has to be accepted by
// isNumberingPlanServiceDialCode() to be written.
struct CodeElement {
    LINKORA::ServiceDialCodeType type;
    QString (*element)();
};

// In reading order.
const CodeElement kNumberingPlan[] = {
    {LINKORA::SDC_ECHO, ZXML::Services::echo},
    {LINKORA::SDC_VOICEMAIL, ZXML::Services::voicemail},
    {LINKORA::SDC_PICKUP, ZXML::Services::pickUp},
    {LINKORA::SDC_DIRECT_PICKUP, ZXML::Services::directPickUp},
    {LINKORA::SDC_CONFERENCE, ZXML::Services::conference},
    {LINKORA::SDC_SPEED_DIAL, ZXML::Services::speedDial},
    {LINKORA::SDC_SPEED_DIAL_PERS, ZXML::Services::speedDialPers},
    {LINKORA::SDC_PARKCODE, ZXML::Services::parkcode},
    {LINKORA::SDC_PARK_FIRST_SLOT, ZXML::Services::parkFirstSlot},
    {LINKORA::SDC_PARK_LAST_SLOT, ZXML::Services::parkLastSlot},
    {LINKORA::SDC_ELECT_LOCK, ZXML::Services::electLock},
    {LINKORA::SDC_ELECT_UNLOCK, ZXML::Services::electUnlock},
    {LINKORA::SDC_UFWD_SET, ZXML::Services::ufwdSet},
    {LINKORA::SDC_UFWD_UNSET, ZXML::Services::ufwdUnset},
    {LINKORA::SDC_SUPER_DIRECT_PICKUP, ZXML::Services::superDirectPickup},
    {LINKORA::SDC_SUPER_GROUP_PICKUP, ZXML::Services::superGroupPickup},
    {LINKORA::SDC_FORK_MOBILE_SET, ZXML::Services::forkMobileEnable},
    {LINKORA::SDC_FORK_MOBILE_UNSET, ZXML::Services::forkMobileDisable},
    {LINKORA::SDC_SPY, ZXML::Services::spy},
    {LINKORA::SDC_OUTBOUND_PREFIX, ZXML::Services::outboundPrefix},
};

// Older servers spell the pick-up code with a capital P.
const char kOldPickUp[] = "PickUp";

struct InCallCode {
    LINKORA::ServiceDialCodeType type;
    QString (*element)();
    // Stands in when the whole in-call group is missing, not when a single code is.
    const char *fallback;
};

// In reading order; the codes a reply without an in-call group gets.
const InCallCode kInCall[] = {
    {LINKORA::SDC_AT_XFER, ZXML::Services::atXfer, "*4"},
    {LINKORA::SDC_AT_XFER_CANCEL, ZXML::Services::atXferCancel, "*0"},
    {LINKORA::SDC_AT_XFER_SHUTTLE, ZXML::Services::atXferShuttle, "*9"},
    {LINKORA::SDC_AT_XFER_3CONF, ZXML::Services::atXfer3Conf, "*3"},
    {LINKORA::SDC_BLIND_XFER, ZXML::Services::blindXfer, "#4"},
    {LINKORA::SDC_FAST_TRANSFER, ZXML::Services::fastTransfer, "**"},
    {LINKORA::SDC_PARKING, ZXML::Services::parking, "#8"},
    {LINKORA::SDC_RECORDING, ZXML::Services::recording, "*1"},
    {LINKORA::SDC_CANCEL, ZXML::Services::cancel, "*0"},
};

// Writes one group element with the codes inGroup accepts, in the key order of the map rather than
// the order of the tables. Empty codes are written as well, and a group without codes still gets
// its element.
void writeGroup(QXmlStreamWriter &xml,
                const QString &group,
                const ServicesDialCodesMap &codes,
                bool (*inGroup)(LINKORA::ServiceDialCodeType))
{
    xml.writeStartElement(group);
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        if (inGroup(it.key()))
            xml.writeTextElement(LINKORA::serviceDialCodeTypeToString(it.key()), it.value());
    }
    xml.writeEndElement();
}

} // namespace

ServiceListResMsg::~ServiceListResMsg() = default;

ServiceListResMsg ServiceListResMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    ServiceListResMsg message;
    ServicesDialCodesMap &codes = message.servicesCodes;

    // Codes listed without their group element are read from the whole reply.
    QString plan = raw(xml, ZXML::Services::NumberingPlan());
    if (plan.isEmpty())
        plan = xml;
    for (const CodeElement &code : kNumberingPlan) {
        QString value = text(plan, code.element());
        // The old spelling is tried only if the current one gave nothing, so a reply with both
        // keeps the current one.
        if (code.type == LINKORA::SDC_PICKUP && value.isEmpty())
            value = text(plan, QLatin1String(kOldPickUp));
        // insert() replaces an earlier value, so a type belongs in one table only; in both, the
        // in-call loop below would win.
        codes.insert(code.type, value);
    }

    const QString inCall = raw(xml, ZXML::Services::InCall());
    // The choice is made for the group as a whole. Without a group SDC_BLIND_XFER becomes "#4";
    // with a group that lacks its element it becomes empty, as the server did state its in-call
    // codes.
    for (const InCallCode &code : kInCall) {
        codes.insert(code.type, inCall.isEmpty() ? QString::fromLatin1(code.fallback) : text(inCall, code.element()));
    }

    qDebug() << kSignature << kParsedOk;
    message.parseHeader(xml);
    return message;
}

QString ServiceListResMsg::getXmlBody() const
{
    XmlBodyWriter body;
    // The body is two sibling groups without a common parent element.
    writeGroup(body.xml(), ZXML::Services::NumberingPlan(), servicesCodes, LINKORA::isNumberingPlanServiceDialCode);
    writeGroup(body.xml(), ZXML::Services::InCall(), servicesCodes, LINKORA::isInCallServiceDialCode);
    return body.text();
}
