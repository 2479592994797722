/*
 * Converts a queue event between its XML text and a QueueEvent, in both directions and for two
 * server generations. parseMessage reads the fields, falls back to the older element names when
 * the API version is old, rejects the event if its type or queue is missing, and reads the header
 * last. getXmlBody makes the same version test on apiVersion and writes the matching set of
 * elements.
 */
#include "QueueEventMsg.h"

#include "InboundFields.h"
#include "InboundParsing.h"
#include "LinkoraHelpers.h"
#include "ProtocolConstants.h"
#include "Utils.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static QueueEventMsg QueueEventMsg::parseMessage(const QString &)";
const char kApiVersion[] = "API version";
const char kInvalid[] = "parsed an invalid queueevent msg";
const char kParsedOk[] = "queueevent msg parsed ok";

const char kEnter[] = "enter";
const char kLeave[] = "leave";
// Servers before this version send Count and MaxHoldTime, and no Uid.
const char kCurrentCallsSince[] = "5.7";

// The match is exact and case-sensitive. Other text, including empty text, gives None, which
// parseMessage rejects.
int eventTypeOf(const QString &value)
{
    if (value == QLatin1String(kEnter))
        return QueueEvent::Enter;
    if (value == QLatin1String(kLeave))
        return QueueEvent::Leave;
    return QueueEvent::None;
}

// Inverse of eventTypeOf. None gives a null string, so the element is written empty and would not
// parse back as a valid event.
QString eventTypeText(int type)
{
    switch (type) {
    case QueueEvent::Enter:
        return QLatin1String(kEnter);
    case QueueEvent::Leave:
        return QLatin1String(kLeave);
    default:
        return QString();
    }
}

// The comparison is strict, so 5.7 itself already counts as a new server.
bool isOldServer(const QString &version)
{
    return LINKORA::compareVersions(version, QLatin1String(kCurrentCallsSince)) < 0;
}

} // namespace

QueueEventMsg::QueueEventMsg(const QueueEvent &event)
    : queueEvent(event)
{
}

QueueEventMsg::~QueueEventMsg() = default;

QueueEventMsg QueueEventMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    namespace T = ZXML::QueueEvent;
    const QString api = text(xml, ZXML::Envelope::API());
    qDebug() << kSignature << kApiVersion << api;

    QueueEvent event;
    event.queue = text(xml, T::Queue());
    event.eventType = eventTypeOf(text(xml, T::EventType()));
    event.uid = text(xml, T::Uid());
    event.callerId = text(xml, T::CallerId());
    event.callerChannel = text(xml, T::CallerChannel());
    QString currentCalls = text(xml, T::CurrentCalls());
    const QString holdTime = text(xml, T::LongestHoldTime());

    // An absent API element counts as the oldest server.
    const bool oldServer = isOldServer(api);
    // The older Count is consulted only when CurrentCalls is empty, so an old server that does
    // send the newer element keeps its value.
    if (currentCalls.isEmpty() && oldServer)
        currentCalls = text(xml, T::Count());
    event.currentCalls = toInt(currentCalls);
    // An old server sends a duration, which becomes a point in time: 90 seconds is stored as now
    // minus 90000 ms. If the text is not a number, longestHoldTime stays null. The seconds are
    // held in 64 bits so that the multiplication by 1000 cannot overflow.
    if (holdTime.isEmpty() && oldServer) {
        bool isNumber = false;
        const qint64 seconds = text(xml, T::MaxHoldTime()).toInt(&isNumber, 10);
        if (isNumber)
            event.longestHoldTime = msecsBeforeNow(seconds * 1000);
    } else {
        event.longestHoldTime = Utils::parseIsoDateTime(holdTime);
    }

    // Only the type and the queue are required; an event with no caller, uid or hold time is still
    // accepted.
    if (event.eventType == QueueEvent::None || event.queue.isEmpty()) {
        qDebug() << kInvalid;
        return invalidMessage<QueueEventMsg>();
    }
    qDebug() << kParsedOk;
    QueueEventMsg message(event);
    message.parseHeader(xml);
    return message;
}

QString QueueEventMsg::getXmlBody() const
{
    namespace T = ZXML::QueueEvent;
    const QueueEvent &e = queueEvent;
    // The layout follows this message's apiVersion, so that has to be set before the body is
    // requested.
    const bool oldServer = isOldServer(apiVersion);
    XmlBodyWriter body;
    QXmlStreamWriter &xml = body.xml();
    xml.writeStartElement(ZXML::Msg::QueueEvent());
    xml.writeTextElement(T::Queue(), e.queue);
    xml.writeTextElement(T::EventType(), eventTypeText(e.eventType));
    if (!oldServer)
        xml.writeTextElement(T::Uid(), e.uid);
    xml.writeTextElement(T::CallerId(), e.callerId);
    xml.writeTextElement(T::CallerChannel(), e.callerChannel);
    xml.writeTextElement(oldServer ? T::Count() : T::CurrentCalls(), QString::number(e.currentCalls));
    if (oldServer) {
        // Reverses the conversion in parseMessage: a hold that began 90 seconds ago is written as
        // 90, and a null time as 0.
        const qint64 seconds = e.longestHoldTime.isNull() ? 0 : e.longestHoldTime.secsTo(QDateTime::currentDateTime());
        xml.writeTextElement(T::MaxHoldTime(), QString::number(seconds));
    } else {
        xml.writeTextElement(T::LongestHoldTime(), e.longestHoldTime.toString(ZXML::DATE_FORMAT()));
    }
    xml.writeEndElement();
    return body.text();
}
