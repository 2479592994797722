// The SIP layer's events as engine log lines, Qt signals and engine events.
#include "TALCoreEngine.h"
#include "TalLogMask.h"

#include "CBlowFish.h"
#include "EngineSettings.h"
#include "EngineTexts.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "MvSipHandlerIface.h"
#include "SipAccount.h"
#include "Tracewell.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace
{
// The log shows peer texts as the Latin-1 bytes the engine hands on.
QString latin1(const QString &text)
{
    return QString::fromLatin1(text.toLatin1());
}

// The format must hold exactly one %d and must come from the program. A peer's text used as the
// format could hold a percent sign, which would make asprintf read arguments that were not passed.
QString lineText(const char *format, int line)
{
    return QString::asprintf(format, line);
}

// Takes two %d, the line first and the length second. The cast is needed because the size type of
// a QString can be wider than the int that %d reads.
QString lengthText(const char *format, int line, const QString &text)
{
    return QString::asprintf(format, line, int(text.size()));
}

// Byte 0 stands for "no usable character" in the digit helpers. A character above 0xff, such as a
// full-width five (U+FF15), gives 0 instead of being cut to its low byte, which would look like a
// different character.
char latin1Char(QChar c)
{
    return c.unicode() <= 0xff ? char(c.unicode()) : char(0);
}

// The character after "Signal=", byte 0 when there is none.
char signalDigit(const QString &text)
{
    const int signal = text.indexOf(QLatin1String("Signal="));
    // 7 is the length of "Signal=". In "Signal=5" the match is at 0 and the digit at 7, within the
    // size of 8. A text ending right after the equals sign has size 7, so the test below gives
    // byte 0 and reads nothing past the end.
    const int at = signal + 7;
    return signal >= 0 && at < text.size() ? latin1Char(text.at(at)) : char(0);
}

// Byte 0 must become an empty text, because a QString holding a NUL character has length 1 and
// would not count as empty.
QString digitText(char digit)
{
    return digit ? QString(QLatin1Char(digit)) : QString();
}
} // namespace

void TALCoreEngine::registerCallback(TalEventCallback callback)
{
    // Before initialisation the callback is refused with a log line only. The caller gets no
    // result, so it must register again once the engine is initialised.
    if (!m_initialised) {
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(EngineTexts::callbackBeforeInit));
        return;
    }
    m_logger->log(
        TRWL::PRIO_INFO,
        QString::asprintf("Registering application callback at address: %p", reinterpret_cast<void *>(callback)));
    m_callback = callback;
}

// The common way out for events, after the Qt signal of the same event: first the application's
// callback, then the remote client if one is marked as connected. The callback runs on the calling
// thread and holds up the rest until it returns.
void TALCoreEngine::emitTalSignal(TAL::TALEventType event, int line, const QString &text)
{
    // The bytes live in this local until the method ends, so the pointer given to the callback is
    // good only during the call. A callback that needs the text later must copy it. Characters
    // outside Latin-1 do not survive the conversion.
    const QByteArray bytes = text.toLatin1();
    // The pointer is loaded once into a local, so the test and the call use the same value even if
    // registerCallback changes it in between. A null callback skips this step alone.
    if (TalEventCallback callback = m_callback.load())
        callback(event, line, bytes.constData());
    if (m_hasRemoteSignalClient)
        sendRemoteSignal(event, line, text);
}

QString TALCoreEngine::generateXmlSignalEventMessage(int sipCode,
                                                     const QString &sipMessage,
                                                     int line,
                                                     TAL::TALEventType event) const
{
    // Only sipMessage can hold markup characters, so it alone is escaped; the other three fields
    // are numbers. The event goes out as its numeric value, which makes the numbering of
    // TALEventType part of what remote clients depend on.
    return QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TALEventSignal>\n<EventType>")
        + QString::number(int(event)) + QLatin1String("</EventType>\n<TalLine>") + QString::number(line)
        + QLatin1String("</TalLine>\n<SipCode>") + QString::number(sipCode) + QLatin1String("</SipCode>\n<SipMessage>")
        + xmlEscaped(sipMessage) + QLatin1String("</SipMessage>\n</TALEventSignal>\r\n");
}

// Turns a document into one line for the socket: pad, encrypt, Base64, CR LF. Base64 from Qt has
// no line breaks, so the line end marks where a message stops.
QByteArray TALCoreEngine::encodeRemoteSignal(const QString &document, const QString &key)
{
    QByteArray bytes = document.toLatin1();
    // Blowfish works on blocks of 8 bytes, so the text is filled up with zero bytes first. 13
    // bytes leave a remainder of 5 and get 3 more, making 16; a length of 16 gets none. The
    // receiver has to drop the trailing zeros, as the added count is not sent.
    if (bytes.size() % 8)
        bytes.append(8 - bytes.size() % 8, '\0');
    QByteArray k = key.toLatin1();
    if (k.isEmpty())
        k = QByteArray(1, '\0');
    CBlowFish cipher(reinterpret_cast<unsigned char *>(k.data()), k.size(), SBlock(0, 0));
    // Encryption happens in place, so from here on bytes holds the cipher text and must not be
    // logged or used as the document.
    cipher.Encrypt(reinterpret_cast<unsigned char *>(bytes.data()), bytes.size(), CBlowFish::ECB);
    return bytes.toBase64() + "\r\n";
}

void TALCoreEngine::sendRemoteSignal(TAL::TALEventType event, int line, const QString &text)
{
    const QStringList parts = text.split(m_separator);
    // -1 stays when the text does not split into exactly two parts. An error text of 486,
    // separator, "Busy Here" gives code 486 and that message. An empty text splits into one part
    // and a NOTIFY text into at least three, so both go out whole with code -1 after a warning.
    int sipCode = -1;
    QString sipMessage = text;
    if (parts.size() == 2) {
        sipCode = parts.at(0).toInt();
        sipMessage = parts.at(1);
    } else {
        m_logger->log(TRWL::PRIO_WARNING, QLatin1String(EngineTexts::malformedRemoteSignal) + text);
    }
    const QByteArray wire = encodeRemoteSignal(generateXmlSignalEventMessage(sipCode, sipMessage, line, event),
                                               m_settings->getRemoteSignalKey());
    m_logger->log(TRWL::PRIO_DETAIL,
                  QString::asprintf("The message (%d bytes) to be sent via remote signal socket is: ", int(wire.size()))
                      + QString::fromLatin1(wire));
    QTcpServer *server = m_remoteSignalServer;
    if (!server)
        return;
    // A Qt socket may be used only on its own thread, while SIP events can arrive on another. On
    // the server's thread the write happens at once; otherwise it is queued there. The lambda
    // holds its own copy of wire, because this method has returned by then, and Qt drops the call
    // if the server is destroyed first.
    if (QThread::currentThread() == server->thread())
        writeRemoteSignal(wire);
    else
        QMetaObject::invokeMethod(
            server,
            [this, wire] {
                writeRemoteSignal(wire);
            },
            Qt::QueuedConnection);
}

// Must run on the thread of the signal server; sendRemoteSignal sees to that.
void TALCoreEngine::writeRemoteSignal(const QByteArray &line)
{
    // The client is tested here and not when the message was built, since it can disconnect while
    // the call waits in the queue. The message is then dropped and not kept for the next client.
    if (m_remoteSignalClient && m_remoteSignalClient->isValid()) {
        m_remoteSignalClient->write(line);
        m_remoteSignalClient->flush();
        // Sending counts as activity, so a client that only listens has its idle time restarted by
        // each event it is sent.
        restartRemoteSignalIdleTimer(m_remoteSignalClient);
    }
}

void TALCoreEngine::restartRemoteSignalIdleTimer(QTcpSocket *client)
{
    // The timer is found by its object name among the socket's direct children, so the name must
    // match the one given where the timer is made. start() on a running timer begins the full
    // interval again. Without such a child nothing happens.
    if (auto *idle = client->findChild<QTimer *>(QStringLiteral("remoteSignalIdle"), Qt::FindDirectChildrenOnly))
        idle->start();
}

// Shared path of the events that carry nothing but a line number. The format needs exactly one %d.
// The order is log, Qt signal, engine event, so directly connected slots have finished before the
// callback runs.
void TALCoreEngine::reportLineEvent(const char *format,
                                    int line,
                                    void (TALCoreEngine::*signal)(int),
                                    TAL::TALEventType event)
{
    m_logger->log(TRWL::PRIO_INFO, lineText(format, line));
    Q_EMIT(this->*signal)(line);
    emitTalSignal(event, line, QString());
}

void TALCoreEngine::sipReceivedBye(int line)
{
    reportLineEvent("SIP call on line %d was ended by remote party",
                    line,
                    &TALCoreEngine::sigCallFinished,
                    TAL::EVT_CALL_FINISHED);
}

void TALCoreEngine::sipReceivedCancelAck(int line)
{
    reportLineEvent("SIP call on line %d was successfully canceled",
                    line,
                    &TALCoreEngine::sigCallCancelAccepted,
                    TAL::EVT_CALL_CANCEL_ACCEPTED);
}

void TALCoreEngine::sipReceivedCallRefusal(int line)
{
    reportLineEvent("SIP call on line %d refused", line, &TALCoreEngine::sigCallRefused, TAL::EVT_CALL_REFUSED);
}

void TALCoreEngine::sipReceivedCallCancel(int line)
{
    reportLineEvent("SIP call incoming on line %d was canceled",
                    line,
                    &TALCoreEngine::sigCallCanceled,
                    TAL::EVT_CALL_CANCELED);
}

void TALCoreEngine::sipReceivedCallActive(int line)
{
    reportLineEvent("SIP call on line %d is now active\n",
                    line,
                    &TALCoreEngine::sigCallEstablished,
                    TAL::EVT_CALL_ESTABLISHED);
}

void TALCoreEngine::sipReceivedCallTerminated(int line)
{
    reportLineEvent("SIP call on line %d is now in terminated state\n",
                    line,
                    &TALCoreEngine::sigCallTerminated,
                    TAL::EVT_CALL_TERMINATED);
}

void TALCoreEngine::sipReceived180(int line)
{
    reportLineEvent("SIP call on line %d is now ringing\n", line, &TALCoreEngine::sigRinging, TAL::EVT_RINGING);
}

// The SDP goes to the log only. Neither the signal nor the event carries it, so listeners learn
// just that the line has progressed.
void TALCoreEngine::sipReceivedSessionProgress(int line, QString sdp)
{
    m_logger->log(TRWL::PRIO_INFO,
                  lineText("Session Progress 183 arrived on line %d with the following SDP:\n", line) + latin1(sdp));
    Q_EMIT sigSessionProgress(line);
    emitTalSignal(TAL::EVT_SESSION_PROGRESS, line, QString());
}

void TALCoreEngine::sipReceivedReferTo(int line, QString target)
{
    // Masking applies to the log alone. The signal and the event below carry the full target,
    // because the application needs it to place the new call.
    m_logger->log(TRWL::PRIO_INFO,
                  lineText("On line %d arrived a request to redirect call to: ", line)
                      + TalLogMask::address(latin1(target)));
    Q_EMIT sigRecvdRedirectRequest(line, target);
    emitTalSignal(TAL::EVT_REDIRECT_REQUEST, line, target);
}

void TALCoreEngine::sipReceivedMessage(int line, QString from, QString to, QString body)
{
    // Bodies are the peers' texts: logged by length only.
    m_logger->log(TRWL::PRIO_INFO, lengthText("On line %d arrived a SIP MESSAGE of %d characters", line, body));
    Q_EMIT sigRecvdSipMessage(line, from, to, body);
    // Sender and recipient reach Qt listeners only; the callback and the remote client get the
    // body without them.
    emitTalSignal(TAL::EVT_SIP_MESSAGE, line, body);
}

void TALCoreEngine::sipReceivedNegotiationError(int line)
{
    m_logger->log(TRWL::PRIO_ERROR, QLatin1String(EngineTexts::negotiationErrorAbort));
    // An early answer is cancelled; a final one (the line is still reserved until the call is
    // ready, or already in progress) is ended with a BYE. Either way the line goes back to the pool.
    MoIpLine *l = m_lines ? m_lines->getLine(line) : nullptr;
    if (l) {
        switch (l->getLineStatus()) {
        case MoIpLine::LineSessionProgress:
            // A CANCEL that could not be sent, shown by a result other than 0, falls back to
            // ending the call as an established one, so the line is not left in session progress.
            if (m_sipHandler->sendCancel(l) != 0)
                endEstablishedCall(l);
            break;
        case MoIpLine::LineReserved:
        case MoIpLine::CallInProgress:
            endEstablishedCall(l);
            break;
        // In the other states no request is sent, and the same holds for a line that was not
        // found. The finish is still reported below, so listeners can clear their own record of
        // the call.
        default:
            break;
        }
    }
    Q_EMIT sigCallFinished(line);
    emitTalSignal(TAL::EVT_CALL_FINISHED, line, QString());
}

void TALCoreEngine::sipReceivedUserRegistration(QString contact)
{
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(EngineTexts::userRegistered) + TalLogMask::address(latin1(contact)));
    Q_EMIT sigNewRegisteredUser(contact);
    // A registration belongs to no line, so -1 takes the place of the line number. Callbacks must
    // not use it as an index.
    emitTalSignal(TAL::EVT_NEW_REGISTERED_USER, -1, contact);
}

void TALCoreEngine::sipReceivedOnHoldRequestOk(int line, QString)
{
    reportLineEvent("On hold request on line %d has been ACCEPTED",
                    line,
                    &TALCoreEngine::sigOnHoldOk,
                    TAL::EVT_ON_HOLD_OK);
}

void TALCoreEngine::sipReceivedOnHoldRequestFail(int line)
{
    reportLineEvent("On hold request on line %d has been REFUSED",
                    line,
                    &TALCoreEngine::sigOnHoldFail,
                    TAL::EVT_ON_HOLD_FAIL);
}

void TALCoreEngine::sipReceivedInvite(int line, QString caller, QString callee)
{
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineTexts::incomingCallOnLine) + QString::number(line)
                      + QLatin1String(EngineTexts::incomingCallFrom) + TalLogMask::address(caller));
    Q_EMIT sigIncomingCall(line, caller, callee);
    // Caller and callee share the single text field, so a callback must split at the separator. Qt
    // listeners get them as two arguments.
    emitTalSignal(TAL::EVT_INCOMING_CALL, line, caller + m_separator + callee);
}

void TALCoreEngine::sipReceivedInfo(int line, QString text)
{
    if (text.isEmpty()) {
        m_logger->log(TRWL::PRIO_INFO, lineText("On line %d arrived a SIP INFO without payload", line));
        Q_EMIT sigRecvdSipInfo(line, text);
        emitTalSignal(TAL::EVT_SIP_INFO, line, text);
        return;
    }
    m_logger->log(TRWL::PRIO_INFO, lengthText("On line %d arrived a SIP INFO of %d characters", line, text));
    // A text that mentions dtmf-relay is reported as a digit and not as a general INFO, so
    // listeners get one of the two and not both. The signal carries the digit found after
    // "Signal=", or byte 0, while the event carries the whole text.
    if (text.contains(QLatin1String("dtmf-relay"))) {
        // The digit is read as in a DTMF body, not taken from the text's first character.
        Q_EMIT sigRecvdDTMF(line, signalDigit(text));
        emitTalSignal(TAL::EVT_DTMF, line, text);
        return;
    }
    Q_EMIT sigRecvdSipInfo(line, text);
    emitTalSignal(TAL::EVT_SIP_INFO, line, text);
}

void TALCoreEngine::sipReceivedInfoResponse(int line, QString text)
{
    if (text.isEmpty())
        m_logger->log(TRWL::PRIO_INFO, lineText("On line %d arrived a SIP INFO Response without payload", line));
    else
        m_logger->log(TRWL::PRIO_INFO,
                      lengthText("On line %d arrived a SIP INFO Response of %d characters", line, text));
    Q_EMIT sigRecvdSipInfoResponse(line, text);
    emitTalSignal(TAL::EVT_SIP_INFO_RESPONSE, line, text);
}

// Reads a digit from either of two body forms: "Signal=5" names the character itself, and a bare
// number is an event code. Empty, malformed and out-of-range bodies end in a warning and raise no
// signal.
void TALCoreEngine::sipReceivedDtmf(int line, QString text)
{
    if (text.isEmpty()) {
        m_logger->log(TRWL::PRIO_WARNING, lineText("On line %d arrived a SIP DTMF without payload", line));
        return;
    }
    // The digit is not logged.
    m_logger->log(TRWL::PRIO_INFO, lengthText("On line %d arrived a DTMF on a SIP INFO of %d characters", line, text));
    char digit = 0;
    if (text.contains(QLatin1String("Signal="))) {
        digit = signalDigit(text);
    } else {
        bool ok = false;
        const int code = text.trimmed().toInt(&ok);
        // toInt returns 0 on failure, which would pass for the digit 0, so the flag has to be
        // tested as well as the sign.
        if (!ok || code < 0) {
            m_logger->log(TRWL::PRIO_WARNING, lineText("On line %d arrived a MALFORMED DTMF within a SIP INFO", line));
            m_logger->log(TRWL::PRIO_DETAIL,
                          QString::asprintf("The MALFORMED DTMF was %d characters long", int(text.size())));
            return;
        }
        // This limit protects the table below, which has 17 entries with indexes 0 to 16. Both
        // must change together.
        if (code > 16) {
            m_logger->log(TRWL::PRIO_WARNING, QString::asprintf("Unhandled DTMF '%d' within a SIP INFO", code));
            return;
        }
        static const char events[] = "0123456789*#ABCDR";
        // The code is the index: body "5" gives '5', "10" gives '*', "11" gives '#', "12" to "15"
        // give A to D, and "16" gives 'R'.
        digit = events[code];
    }
    Q_EMIT sigRecvdDTMF(line, digit);
    emitTalSignal(TAL::EVT_DTMF, line, digitText(digit));
}

QString TALCoreEngine::registerCallId(int account) const
{
    const QList<SipAccount *> &accounts = m_settings->getAccountList();
    // The account is an index into the settings' list. An index outside it gives the placeholder
    // text, so the register events can still be sent for an account that is no longer listed.
    if (account >= 0 && account < accounts.size())
        return accounts.at(account)->getLastRegisterCallId();
    return QLatin1String(EngineTexts::noCallId);
}

// Both register handlers call this last, after their signals and events, so directly connected
// slots and the callback have already handled the result when the wait is ended.
void TALCoreEngine::wakeRegistrationWaiter(int account)
{
    const QList<SipAccount *> &accounts = m_settings->getAccountList();
    if (account >= 0 && account < accounts.size())
        accounts.at(account)->stopWaitingForRegistrationResponse();
}

void TALCoreEngine::sipReceivedRegisterOk(int account, int seconds)
{
    m_logger->log(TRWL::PRIO_INFO,
                  QString::asprintf(
                      "Received a 200 Ok for registration for account %d with an accepted expire time of %d seconds",
                      account,
                      seconds));
    // Read once before anything is emitted, so the signal and the event name the same call even if
    // a slot starts a new registration.
    const QString callId = registerCallId(account);
    Q_EMIT sigRegistrationOk(account, seconds, callId);
    // The account index travels in the line argument of the event. With 3600 seconds the text is
    // "3600", the separator and the call id.
    emitTalSignal(TAL::EVT_REGISTRATION_OK, account, QString::number(seconds) + m_separator + callId);
    wakeRegistrationWaiter(account);
}

void TALCoreEngine::sipReceivedRegisterFail(int account, int code)
{
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineTexts::registrationFailureHead) + QString::number(code)
                      + QLatin1String(EngineTexts::registrationFailureAccount) + QString::number(account));
    const QString callId = registerCallId(account);
    const QList<SipAccount *> &accounts = m_settings->getAccountList();
    const SipAccount *failed = account >= 0 && account < accounts.size() ? accounts.at(account) : nullptr;
    // For an index outside the list the cause and the TLS reason both become the "other" values,
    // so the failure is still reported. The cause signal goes out before the plain failure signal,
    // so a slot can store the cause and use it when the second one arrives.
    const int cause = failed ? failed->getLastRegisterFailureCause() : TAL::REG_FAILURE_OTHER;
    Q_EMIT sigRegistrationFailureCause(account,
                                       code,
                                       cause,
                                       failed ? failed->getLastRegisterTlsFailureReason() : TAL::TLS_FAILURE_OTHER);
    Q_EMIT sigRegistrationFail(account, code, callId);
    emitTalSignal(TAL::EVT_REGISTRATION_FAIL, account, QString::number(code) + m_separator + callId);
    // Only a handshake that failed is told as one: a 503 over TLS is as often a server that is
    // down or a network that is gone.
    if (cause == TAL::REG_FAILURE_TLS_HANDSHAKE
        && m_settings->getSignalingTransportProtocol() == TAL::CallSignalingTransportProtocol::TLS) {
        m_logger->log(TRWL::PRIO_WARNING, QLatin1String(EngineTexts::tls503));
        Q_EMIT sigSecureHandshakeRegistrationFail(account, code, callId);
        emitTalSignal(TAL::EVT_SECURE_HANDSHAKE_REGISTRATION_FAIL,
                      account,
                      QString::number(code) + m_separator + callId);
    }
    wakeRegistrationWaiter(account);
}

void TALCoreEngine::sipReceivedNotify(int account, const QString &event, const QString &uri, const QString &body)
{
    m_logger->log(TRWL::PRIO_INFO,
                  QString::asprintf("Arrived a NOTIFY for account %d and event ", account) + latin1(event));
    Q_EMIT sigOnIncomingNotify(account, event, uri, body);
    // The body comes last because it is free text and may hold the separator itself. A callback
    // should split at the first two separators and take the rest as the body.
    emitTalSignal(TAL::EVT_INCOMING_NOTIFY, account, event + m_separator + uri + m_separator + body);
}

void TALCoreEngine::sipReceivedErrorResponse(int line, int code, QString text)
{
    m_logger->log(TRWL::PRIO_INFO,
                  QString::asprintf("Received an error (%d - ", code) + latin1(text)
                      + QString::asprintf(") on line %d", line));
    Q_EMIT sigSipError(line, code, text);
    emitTalSignal(TAL::EVT_SIP_ERROR, line, QString::number(code) + m_separator + text);
}

// Writes log lines only. Listeners hear of an established call from sipReceivedCallActive, so a
// signal here would announce the same call twice.
void TALCoreEngine::sipReceivedCallAccepted(int line, QString)
{
    m_logger->log(TRWL::PRIO_INFO, lineText("Call on line %d was accepted", line));
    MoIpLine *l = m_lines->getLine(line);
    if (l && l->getLineStatus() == MoIpLine::LineSessionProgress)
        m_logger->log(TRWL::PRIO_INFO,
                      lineText("SIP call on line %d was accepted but we are (should be) already listening to "
                               "SessionProgress",
                               line));
}

// Logged but not passed on as a signal or event. The engine log names the account and the event,
// and the masked sender appears in the debug output alone.
void TALCoreEngine::sipReceivedSubscribe(int account, QString from, QString event)
{
    m_logger->log(TRWL::PRIO_INFO,
                  QString::asprintf("Arrived a SUBSCRIBE for account %d and event ", account) + latin1(event));
    qDebug().noquote() << QLatin1String(EngineTexts::subscribeArrived) + TalLogMask::address(from)
            + QLatin1String(EngineTexts::subscribeForEvent) + event;
}

// A digit in the RTP stream is reported when it starts, through the same signal and event as one
// from a SIP INFO, so listeners need not know how it arrived.
void TALCoreEngine::rtpReceivedDtmfStart(int line, char digit)
{
    Q_EMIT sigRecvdDTMF(line, digit);
    emitTalSignal(TAL::EVT_DTMF, line, digitText(digit));
}

// Does nothing on purpose: the start has already reported the digit, and a second report here
// would double each key press.
void TALCoreEngine::rtpReceivedDtmfStop(int, char, int)
{
}

void TALCoreEngine::lineReportedMissingMedia(int line, unsigned char flow)
{
    m_logger->log(
        TRWL::PRIO_INFO,
        QLatin1String(EngineTexts::mediaLineHead) + QString::number(line) + QLatin1String(EngineTexts::mediaFlowHead)
            + QString::number(flow) + QLatin1String(EngineTexts::mediaMissingFor)
            + QString::number(m_settings->getMissingMediaMillisThreshold()) + QLatin1String(EngineTexts::msUnit));
    Q_EMIT sigMediaMissingOnLineFlow(line, flow);
    // The event text is empty, so the flow number reaches Qt listeners only; a callback learns the
    // line but not which of its flows fell silent.
    emitTalSignal(TAL::EVT_MEDIA_MISSING, line, QString());
}

void TALCoreEngine::lineReportedMediaRestarted(int line, unsigned char flow)
{
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineTexts::mediaLineHead) + QString::number(line)
                      + QLatin1String(EngineTexts::mediaFlowHead) + QString::number(flow)
                      + QLatin1String(EngineTexts::mediaRestarted));
    Q_EMIT sigMediaRestartedOnLineFlow(line, flow);
    emitTalSignal(TAL::EVT_MEDIA_RESTARTED, line, QString());
}

void TALCoreEngine::lineRequestedHangup(int line)
{
    // The call is aborted before anyone is told, so a slot or callback that reacts to the finish,
    // for instance by dialling again, runs after the abort and not before it.
    abortCall(line);
    Q_EMIT sigCallFinished(line);
    emitTalSignal(TAL::EVT_CALL_FINISHED, line, QString());
}
