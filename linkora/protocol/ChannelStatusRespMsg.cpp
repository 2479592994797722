/*
 * Reads and writes the party on one channel, accepting two forms of reply. The separate Number and
 * Name elements are tried first, and the combined CallerID text is used when no number came with
 * them. Writing produces only the separate form.
 */
#include "ChannelStatusRespMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static ChannelStatusRespMsg ChannelStatusRespMsg::parseMessage(const QString &)";
const char kOldCallerId[] = "Parsing Channel CallerID field (old ZCTIS implementation...)";
const char kParsedOk[] = "ChannelStatus msg parsed ok";

// Older servers send name and number as lines of one CallerID text: the
// name in the first two lines, the number in the last.
void readCallerId(const QString &callerId, ChannelStatus &status)
{
    const QLatin1Char lineFeed('\n');
    const QStringList parts = callerId.split(lineFeed);
    // The lines "Desk" in quotes, an empty one and 200 give the name Desk and the number 200.
    // Trimming removes the joining line feed, which would otherwise hide the closing quote from
    // the check below.
    QString name = parts.mid(0, 2).join(lineFeed).trimmed();
    if (name.startsWith(QLatin1Char('"')))
        name.remove(0, 1);
    if (name.endsWith(QLatin1Char('"')))
        name.chop(1);
    status.name = name;
    // Splitting an empty text still yields one empty part, so last() has something to return.
    status.number = parts.last().trimmed().toLower();
}

} // namespace

ChannelStatusRespMsg::~ChannelStatusRespMsg() = default;

ChannelStatusRespMsg ChannelStatusRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    namespace T = ZXML::ChannelStatus;
    ChannelStatusRespMsg message;
    ChannelStatus &status = message.channelStatus;
    status.channel = text(xml, T::Channel());
    status.number = text(xml, T::Number());
    status.name = text(xml, T::Name());
    // The missing number alone triggers the fallback, which also replaces the name read above.
    if (status.number.isEmpty()) {
        qDebug() << kSignature << kOldCallerId;
        readCallerId(text(xml, T::CallerID()), status);
    }
    qDebug() << kSignature << kParsedOk;
    message.parseHeader(xml);
    return message;
}

QString ChannelStatusRespMsg::getXmlBody() const
{
    namespace T = ZXML::ChannelStatus;
    return XmlBodyWriter::textElements(
        T::ChannelStatus(),
        {{T::Channel(), channelStatus.channel}, {T::Number(), channelStatus.number}, {T::Name(), channelStatus.name}});
}
