/*
 * Converts the list of SIP identities between XML and IdentityEntry objects. Reading does not ask
 * for the version: it tries the newer codec element and falls back to the older one. Writing
 * chooses one of two layouts by apiVersion, which therefore has to be set before getXmlBody is
 * called. Entries without a name are dropped on reading, and a list that ends up empty is still a
 * valid answer, unlike in ExtenStatusRespMsg.
 */
#include "IdentitiesRespMsg.h"

#include "InboundParsing.h"
#include "LinkoraHelpers.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static IdentitiesRespMsg IdentitiesRespMsg::parseMessage(const QString &)";
const char kRequestFailed[] = "IdentityList request failed: ";
const char kInvalidEntry[] = "parsed an invalid IdentityEntry msg";
const char kEmptyList[] = "parsed an empty IdentityList msg, i.e. exten has no identities";
const char kParsedOk[] = "IdentityList msg parsed ok";
// First version written with the separate elements: 6.0 itself gets them, 5.9 does not.
const char kSeparateCodecsApi[] = "6.0";

// Missing elements do not fail the entry: texts stay empty and numbers become 0. Only the name is
// checked, and that by the caller.
IdentityEntry readEntry(const QString &entry)
{
    using namespace InboundParsing;
    using namespace ZXML::PeerStatus;
    IdentityEntry identity;
    identity.name = text(entry, Name());
    identity.type = text(entry, Type());
    identity.appAccount = toFlag(text(entry, AppAccount()));
    identity.user = text(entry, User());
    identity.pwd = text(entry, PWD());
    QString codecs = text(entry, SipCodecs());
    if (codecs.isEmpty())
        codecs = text(entry, Codecs()); // servers before 6.0
    // Empty parts are kept, so "a,,b" gives three items and an empty text gives a list with one
    // empty item, not an empty list. Test the items, not just the size, before using them.
    identity.sipCodecs = toCommaList(codecs);
    // The mask keeps the low eight bits: "184" stays 184, while "256" becomes 0. A text that is
    // not a number also gives 0.
    identity.sipTos = quint8(toUShort(text(entry, SipTos())) & 0xFF);
    identity.audioTos = quint8(toUShort(text(entry, AudioTos())) & 0xFF);
    identity.videoTos = quint8(toUShort(text(entry, VideoTos())) & 0xFF);
    identity.dtmfMode = LINKORA::dtmfModeFromString(text(entry, DtmfMode()));
    identity.status = text(entry, Status());
    identity.ip = text(entry, IP());
    // toUShort yields 0 for anything outside 0 to 65535, so "5060" is kept and "70000" reads as 0,
    // the same as a missing port.
    identity.port = toUShort(text(entry, Port()));
    identity.ua = text(entry, UA());
    identity.brand = text(entry, Brand());
    identity.model = text(entry, Model());
    identity.macAddress = text(entry, MacAddress());
    identity.note = text(entry, Note());
    return identity;
}

} // namespace

IdentitiesRespMsg::IdentitiesRespMsg(const IdentityList &list)
    : peerStatusList(list)
{
}

IdentitiesRespMsg::~IdentitiesRespMsg() = default;

QString IdentitiesRespMsg::getXmlBody() const
{
    using namespace ZXML::PeerStatus;
    // Decided once for the whole list, so its entries cannot mix the two layouts.
    const bool separateCodecs = LINKORA::compareVersions(apiVersion, QLatin1String(kSeparateCodecsApi)) >= 0;
    XmlBodyWriter body;
    QXmlStreamWriter &xml = body.xml();
    xml.writeStartElement(PeerStatusList());
    for (const IdentityEntry &identity : peerStatusList) {
        const QString codecs = identity.sipCodecs.join(QLatin1Char(','));
        xml.writeStartElement(Peer());
        xml.writeTextElement(Name(), identity.name);
        xml.writeTextElement(Type(), identity.type);
        xml.writeTextElement(User(), identity.user);
        xml.writeTextElement(PWD(), identity.pwd);
        xml.writeTextElement(AppAccount(), InboundParsing::flagText(identity.appAccount));
        // The older layout has no place for the TOS bytes and the DTMF mode, so these are lost
        // when writing for a version before 6.0.
        if (separateCodecs) {
            xml.writeTextElement(SipCodecs(), codecs);
            xml.writeTextElement(SipTos(), QString::number(identity.sipTos));
            xml.writeTextElement(AudioTos(), QString::number(identity.audioTos));
            xml.writeTextElement(VideoTos(), QString::number(identity.videoTos));
            xml.writeTextElement(DtmfMode(), LINKORA::dtmfModeToString(identity.dtmfMode));
        }
        xml.writeTextElement(Status(), identity.status);
        xml.writeTextElement(IP(), identity.ip);
        xml.writeTextElement(Port(), QString::number(identity.port));
        xml.writeTextElement(UA(), identity.ua);
        if (!separateCodecs)
            xml.writeTextElement(Codecs(), codecs);
        // The device fields are nested here but flat in IdentityEntry. readEntry finds them by tag
        // name within the entry and needs no step for the Device level.
        xml.writeStartElement(Device());
        xml.writeTextElement(Brand(), identity.brand);
        xml.writeTextElement(Model(), identity.model);
        xml.writeTextElement(MacAddress(), identity.macAddress);
        xml.writeTextElement(Note(), identity.note);
        xml.writeEndElement(); // Device
        xml.writeEndElement(); // Peer
    }
    xml.writeEndElement();
    return body.text();
}

IdentitiesRespMsg IdentitiesRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    IdentitiesRespMsg message;
    if (takeRequestFailure(xml, kSignature, kRequestFailed, message))
        return message;

    IdentityList list;
    for (const QString &entry : entryTexts(xml, ZXML::PeerStatus::Peer())) {
        IdentityEntry identity = readEntry(entry);
        // One bad entry is skipped and the rest of the list is kept.
        if (identity.name.isEmpty()) {
            qDebug() << kSignature << kInvalidEntry;
            continue;
        }
        list.append(std::move(identity));
    }
    // Only logs and goes on: an extension without identities is a normal case, so the message
    // below is built with an empty list.
    if (list.isEmpty())
        qDebug() << kSignature << kEmptyList;
    qDebug() << kSignature << kParsedOk;
    message = IdentitiesRespMsg(list);
    // The header goes in last, because the assignment before it replaces the whole message.
    message.parseHeader(xml);
    return message;
}
