// Desk-phone events that the server relays, in the current form and in the
// older one of servers before API 4.6.
#include "Linkora.h"
#include "LinkoraSignalQueue.h"

#include "LinkoraCallTexts.h"
#include "LinkoraHelpers.h"
#include "SimpleXmlParser.h"
#include "Tracewell.h"

namespace T = LinkoraCallTexts;

namespace
{

QString value(const QString &xml, const char *tag)
{
    return SimpleXmlParser::getDecodedTagValue(xml, QLatin1String(tag), 0, QString());
}

using CallSignal = void (Linkora::*)(QString, QString, QString);
// Ties an event name to the signal that reports it. The call signals share one parameter list, so
// a single emit serves them all.
struct CallKind {
    const char *kind;
    CallSignal signal;
};

// In test order: an old-form message names its kind by the first of these
// elements it holds.
const char *const kOldFormKinds[] =
    {"incomingCall", "outgoingCall", "establishedCall", "endedCall", "missedCall", "holdCall", "unholdCall", "dnd"};

} // namespace

// Reads the message into kind, number, name, call id and dnd state, first by the current form,
// then again by the old one if the server is older. From there both forms take the same path to a
// signal.
void Linkora::handlePhoneEvent(const QString &xmlMsg)
{
    static const CallKind calls[] = {
        {"incomingCall", &Linkora::phoneEventIncomingCall},
        {"outgoingCall", &Linkora::phoneEventOutgoingCall},
        {"establishedCall", &Linkora::phoneEventEstablishedCall},
        {"endedCall", &Linkora::phoneEventEndedCall},
        {"missedCall", &Linkora::phoneEventMissedCall},
        {"holdCall", &Linkora::phoneEventHoldCall},
        {"unholdCall", &Linkora::phoneEventUnholdCall},
    };

    QString kind = value(xmlMsg, "eventType");
    const QString callId = value(xmlMsg, "callId");
    QString remoteNum = value(xmlMsg, "remoteNum");
    QString remoteName = value(xmlMsg, "remoteName");
    // In the current form dnd arrives as a property, so the value counts only if the property is
    // named "dnd"; otherwise it stays empty.
    QString dnd = value(xmlMsg, "propName") == QLatin1String("dnd") ? value(xmlMsg, "propValue") : QString();

    if (LINKORA::compareVersions(m_serverApiVersion, QLatin1String(T::apiCurrentPhoneEvents)) < 0) {
        log(TRWL::PRIO_INFO) << T::sigPhoneEvent << T::oldPhoneEvent << TRWL::endl;
        kind.clear();
        for (const char *name : kOldFormKinds) {
            // Looks for the bare start tag: "<endedCall>" is found, a tag with attributes is not.
            // The first hit ends the search, so "dnd", last in the list, is chosen only when no
            // call element is present.
            if (xmlMsg.contains(QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>'))) {
                kind = QLatin1String(name);
                break;
            }
        }
        // The old form has a display name and a SIP URI in place of a number. Joined as "name"
        // <uri>, they are split into the name and number used below.
        const QPair<QString, QString> nameNum = LINKORA::getNameNumPairFromUri(
            QStringLiteral("\"%1\" <%2>").arg(value(xmlMsg, "remoteDisplayName"), value(xmlMsg, "remoteSipUri")));
        remoteName = nameNum.first;
        remoteNum = nameNum.second;
        // Turns the old "on" into the "1" of the current form, so one comparison at the end serves
        // both. A missing element gives "0".
        dnd = value(xmlMsg, "dnd") == QLatin1String("on") ? QStringLiteral("1") : QStringLiteral("0");
    }

    // Done after both forms have been read, so an anonymous caller gets the same fixed number and
    // name whichever form the message had.
    if (LINKORA::isNumAnonymous(remoteNum)) {
        remoteNum = QLatin1String(T::anonymousNumber);
        remoteName = QLatin1String(T::anonymousName);
    }

    for (const CallKind &call : calls) {
        if (kind == QLatin1String(call.kind)) {
            m_signalQueue->emitSignal(call.signal, remoteNum, remoteName, callId);
            return;
        }
    }
    if (kind == QLatin1String("dnd")) {
        // The phone's answer proves that it may be driven remotely.
        m_signalQueue->emitSignal(&Linkora::sigPhoneApiAutorized, true);
        m_signalQueue->emitSignal(&Linkora::phoneEventDnd, dnd == QLatin1String("1"));
        return;
    }
    // Reached when the kind is empty or in no table; the event is logged and otherwise ignored.
    log(TRWL::PRIO_INFO) << T::sigPhoneEvent << T::unknownPhoneEvent << TRWL::endl;
}
