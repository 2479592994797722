/*
 * Converts between the PeerList XML and a list of identities. parseMessage() handles a failed
 * request first, then reads one entry per Peer element and skips those without a name. Unlike the
 * extension list in BuddiesRespMsg, a result with no entries is turned into an invalid message.
 */
#include "BuddyIdentitiesRespMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static BuddyIdentitiesRespMsg BuddyIdentitiesRespMsg::parseMessage(const QString &)";
const char kRequestFailed[] = "BuddyIdentityList request failed: ";
const char kInvalidEntry[] = "parsed an invalid BuddyIdentityEntry msg";
const char kEmptyList[] = "parsed an empty BuddyIdentityList msg";
const char kParsedOk[] = "BuddyIdentityList msg parsed ok";

} // namespace

BuddyIdentitiesRespMsg::BuddyIdentitiesRespMsg(const BuddyIdentityList &list)
    : peerList(list)
{
}

BuddyIdentitiesRespMsg::~BuddyIdentitiesRespMsg() = default;

QString BuddyIdentitiesRespMsg::getXmlBody() const
{
    using namespace ZXML::PeerList;
    XmlBodyWriter body;
    QXmlStreamWriter &xml = body.xml();
    xml.writeStartElement(PeerList());
    for (const BuddyIdentityEntry &entry : peerList) {
        xml.writeStartElement(Peer());
        xml.writeTextElement(Name(), entry.name);
        xml.writeTextElement(Type(), entry.type);
        xml.writeTextElement(Exten(), entry.exten);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    return body.text();
}

BuddyIdentitiesRespMsg BuddyIdentitiesRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace ZXML::PeerList;
    BuddyIdentitiesRespMsg message;
    if (takeRequestFailure(xml, kSignature, kRequestFailed, message))
        return message;

    BuddyIdentityList list;
    for (const QString &entry : entryTexts(xml, Peer())) {
        // Filled by position, so the order must match the fields of BuddyIdentityEntry: all three
        // are strings, and the compiler would not notice a swap.
        BuddyIdentityEntry buddy{text(entry, Name()), text(entry, Type()), text(entry, Exten())};
        if (buddy.name.isEmpty()) {
            qDebug() << kSignature << kInvalidEntry;
            continue;
        }
        list.append(buddy);
    }
    // Also reached when the server sent entries but each lacked a name, not just for an empty
    // list.
    if (list.isEmpty()) {
        qDebug() << kSignature << kEmptyList;
        return invalidMessage<BuddyIdentitiesRespMsg>();
    }
    qDebug() << kSignature << kParsedOk;
    // Replaces the whole message, so parseHeader() must come after it.
    message = BuddyIdentitiesRespMsg(list);
    message.parseHeader(xml);
    return message;
}
