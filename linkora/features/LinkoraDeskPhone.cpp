// Desk-phone events that the server relays.
//
// So far only the current message form is read; the older form of servers
// before API 4.6 and the anonymous callers are still to come.
#include "Linkora.h"

#include "SimpleXmlParser.h"
#include "Tracewell.h"

namespace {

QString value(const QString &xml, const char *tag)
{
    return SimpleXmlParser::getDecodedTagValue(xml, QLatin1String(tag), 0, QString());
}

} // namespace

void Linkora::handlePhoneEvent(const QString &xmlMsg)
{
    static const char sig[] = "void Linkora::handlePhoneEvent(const QString &)";
    using CallSignal = void (Linkora::*)(QString, QString, QString);
    static const struct {
        const char *kind;
        CallSignal signal;
    } calls[] = {
        {"incomingCall", &Linkora::phoneEventIncomingCall},
        {"outgoingCall", &Linkora::phoneEventOutgoingCall},
        {"establishedCall", &Linkora::phoneEventEstablishedCall},
        {"endedCall", &Linkora::phoneEventEndedCall},
        {"missedCall", &Linkora::phoneEventMissedCall},
        {"holdCall", &Linkora::phoneEventHoldCall},
        {"unholdCall", &Linkora::phoneEventUnholdCall},
    };

    const QString kind = value(xmlMsg, "eventType");
    for (const auto &call : calls) {
        if (kind == QLatin1String(call.kind)) {
            emit(this->*call.signal)(value(xmlMsg, "remoteNum"), value(xmlMsg, "remoteName"),
                                     value(xmlMsg, "callId"));
            return;
        }
    }
    if (kind == QLatin1String("dnd")) {
        const bool on = value(xmlMsg, "propName") == QLatin1String("dnd")
                        && value(xmlMsg, "propValue") == QLatin1String("1");
        // The phone's answer proves that it may be driven remotely.
        emit sigPhoneApiAutorized(true);
        emit phoneEventDnd(on);
        return;
    }
    log(TRWL::PRIO_INFO) << sig << "Unknown phone event!" << TRWL::endl;
}
