// Text messages (SMS) sent through the CTI server. Each request waits for
// the server's acknowledgement of its envelope UUID; an error notice that
// quotes it, no answer within the reply time or the end of the session ends
// it as failed. The message text goes only onto the socket.
#include "Linkora.h"
#include "LinkoraSignalQueue.h"

#include "LinkoraFeatureTexts.h"
#include "SendSmsReqMsg.h"
#include "SimpleXmlParser.h"
#include "Tracewell.h"

#include <QtCore/QTimer>

namespace
{
// Sends a text message and reports its outcome to the host once, as sigSmsSent or
// sigSmsSendFailed. Each sent message is held in m_pendingSms as a timer under its envelope UUID,
// and the timer also carries the recipient in this property. The server's reply, the timeout and
// failPendingSms all end in onSmsReply, which takes the entry out of the map, so whichever comes
// first decides and the later ones find nothing.
const char kRecipientProperty[] = "smsRecipient";
} // namespace

bool Linkora::sendSms(QString recipient, QString text, QString recipientName)
{
    static const char sig[] = "bool Linkora::sendSms(QString, QString, QString)";
    if (!inLibraryThread()) {
        return invokeQueued("sendSms",
                            sig,
                            Q_ARG(QString, recipient),
                            Q_ARG(QString, text),
                            Q_ARG(QString, recipientName));
    }
    using namespace LinkoraFeatureTexts;
    // The trimmed number goes to the server and decides whether there is a recipient at all; the
    // signals return the recipient exactly as the host passed it.
    const QString number = recipient.trimmed();
    // Stays null while nothing speaks against sending. A recipient of blanks only is refused
    // before the connection is even looked at.
    const char *refusal = nullptr;
    QString uuid;
    if (number.isEmpty()) {
        refusal = smsNoRecipient;
    } else if (m_connectionState != LoggedIn) {
        refusal = smsNotConnected;
    } else {
        SendSmsReqMsg request(number, text, recipientName);
        const QString xml = request.toXml(m_apiVersion);
        // The UUID is read back from the finished XML, so the key in m_pendingSms is the one the
        // server saw and will quote.
        uuid = SimpleXmlParser::getTagValue(xml, ZXML::Envelope::UUID());
        if (!sendRequest(xml, false))
            refusal = smsNotSent;
    }
    if (refusal) {
        log(TRWL::PRIO_WARNING) << sig << refusal << loggedNumber(number) << TRWL::endl;
        m_signalQueue->emitSignal(&Linkora::sigSmsSendFailed, recipient, QLatin1String(refusal));
        return false;
    }
    log(TRWL::PRIO_INFO) << sig << smsSending << loggedNumber(number) << TRWL::endl;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setProperty(kRecipientProperty, recipient);
    // The lambda holds its own copy of the UUID, since it runs long after this method has
    // returned.
    connect(timer, &QTimer::timeout, this, [this, uuid] {
        onSmsReply(uuid, false, QLatin1String(LinkoraFeatureTexts::smsNoAnswer));
    });
    m_pendingSms.insert(uuid, timer);
    timer->start(m_smsReplyTimeoutMs);
    return true;
}

// Returns false when no message waits under this UUID, and then signals nothing.
bool Linkora::onSmsReply(const QString &requestUuid, bool accepted, const QString &reason)
{
    static const char sig[] = "bool Linkora::onSmsReply(const QString &, bool, const QString &)";
    QTimer *timer = requestUuid.isEmpty() ? nullptr : m_pendingSms.take(requestUuid);
    if (!timer)
        return false;
    timer->stop();
    const QString recipient = timer->property(kRecipientProperty).toString();
    // This may be running inside the timer's own timeout signal, so the timer must not be deleted
    // on the spot.
    timer->deleteLater();
    if (accepted) {
        log(TRWL::PRIO_INFO) << sig << LinkoraFeatureTexts::smsAccepted << loggedNumber(recipient.trimmed())
                             << TRWL::endl;
        m_signalQueue->emitSignal(&Linkora::sigSmsSent, recipient);
    } else {
        log(TRWL::PRIO_WARNING) << sig << LinkoraFeatureTexts::smsRefused << loggedNumber(recipient.trimmed()) << reason
                                << TRWL::endl;
        m_signalQueue->emitSignal(&Linkora::sigSmsSendFailed, recipient, reason);
    }
    return true;
}

void Linkora::failPendingSms(const QString &reason)
{
    // Works on a copy of the keys, because onSmsReply removes entries from the map during the
    // loop.
    const QStringList waiting = m_pendingSms.keys();
    for (const QString &uuid : waiting)
        onSmsReply(uuid, false, reason);
}
