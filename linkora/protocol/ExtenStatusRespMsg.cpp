/*
 * Converts extension states between XML and a map keyed by extension. Parsing first looks for a
 * failure reply, then reads the entries one by one, drops those without an extension, and takes
 * over the header only once a usable map exists. Writing walks the map and puts flags and state
 * codes in the form readStatus understands, so a written body can be parsed again.
 */
#include "ExtenStatusRespMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static ExtenStatusRespMsg ExtenStatusRespMsg::parseMessage(const QString &)";
const char kRequestFailed[] = "Buddies status request failed: ";
const char kInvalidEntry[] = "parsed an invalid BuddyStatus msg";
const char kEmptyMap[] = "parsed an empty BuddyStatusMap msg";
const char kParsedOk[] = "BuddyStatusMap msg parsed ok";

// Works on the inner text of one entry, so the lookups by tag name cannot pick up a value of a
// neighbouring extension.
BuddyStatus readStatus(const QString &element)
{
    using namespace InboundParsing;
    using namespace ZXML::ExtenList;
    BuddyStatus status;
    status.exten = text(element, Exten());
    status.ctiLogged = toFlag(text(element, CtiLogged()));
    status.qPaused = toFlag(text(element, QPaused()));
    status.blfContext = text(element, BlfContext());
    // The PBX's numeric code as it stands, not the word converter.
    bool isNumber = false;
    const int code = text(element, BlfStatus()).toInt(&isNumber, 10);
    // toInt gives 0 on failure, which would pass for a real code; isNumber tells the two apart.
    // "2" is cast to the state with value 2, while an empty text or a word gives BLF_UNKNOWN.
    status.blfStatus = isNumber ? LINKORA::BlfStatus(code) : LINKORA::BLF_UNKNOWN;
    return status;
}

} // namespace

ExtenStatusRespMsg::ExtenStatusRespMsg(const BuddyStatusMap &map)
    : extenStatusList(map)
{
}

ExtenStatusRespMsg::~ExtenStatusRespMsg() = default;

QString ExtenStatusRespMsg::getXmlBody() const
{
    using namespace ZXML::ExtenList;
    using InboundParsing::flagText;
    XmlBodyWriter body;
    QXmlStreamWriter &xml = body.xml();
    xml.writeStartElement(ZXML::Msg::ExtenStatusList());
    // The map key is not written separately: status.exten carries it, and parsing builds the key
    // from there again.
    for (const BuddyStatus &status : extenStatusList) {
        xml.writeStartElement(ExtenStatus());
        xml.writeTextElement(Exten(), status.exten);
        xml.writeTextElement(CtiLogged(), flagText(status.ctiLogged));
        xml.writeTextElement(QPaused(), flagText(status.qPaused));
        xml.writeTextElement(BlfContext(), status.blfContext);
        xml.writeTextElement(BlfStatus(), QString::number(int(status.blfStatus)));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    return body.text();
}

ExtenStatusRespMsg ExtenStatusRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    ExtenStatusRespMsg message;
    // On a failure reply the message is already filled in, so it is returned before the missing
    // entries could be taken for an empty list.
    if (takeRequestFailure(xml, kSignature, kRequestFailed, message))
        return message;

    BuddyStatusMap map;
    // Entries are found wherever they stand in the text, so a full list and a lone entry take the
    // same path.
    for (const QString &element : entryTexts(xml, ZXML::ExtenList::ExtenStatus())) {
        BuddyStatus status = readStatus(element);
        if (status.exten.isEmpty()) {
            qDebug() << kSignature << kInvalidEntry;
            continue;
        }
        map.insert(status.exten, status); // a later state of an extension wins
    }
    if (map.isEmpty()) {
        qDebug() << kSignature << kEmptyMap;
        return invalidMessage<ExtenStatusRespMsg>();
    }
    qDebug() << kSignature << kParsedOk;
    message = ExtenStatusRespMsg(map);
    // Must follow the assignment above, which replaces the whole message and with it any header
    // read earlier.
    message.parseHeader(xml);
    return message;
}
