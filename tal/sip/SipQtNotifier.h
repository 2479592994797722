// Hub of the SIP layer's events toward the engine core.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

// Holds no state and just declares signals, whose bodies moc generates. Each parameter is an int
// or a QString, types Qt can queue without qRegisterMetaType, so a receiver in another thread gets
// its own copy through a queued connection.
class SipQtNotifier : public QObject
{
    Q_OBJECT
public:
    // Takes no parent, so whoever creates the notifier has to delete it or give it one.
    SipQtNotifier() = default;

Q_SIGNALS:
    void receivedInvite(int line, QString from, QString to);
    void receivedSubscribe(int line, QString from, QString to);
    void receivedBusy(int line);
    void receivedBye(int line);
    void receivedCancel(int line);
    void receivedCancelAck(int line);
    void receivedCallActive(int line);
    void receivedCallTerminated(int line);
    void receivedOK(int line, QString sdp);
    void receivedRefer(int line, QString target);
    void receivedMsg(int line, QString from, QString to, QString text);
    void receivedInfo(int line, QString body);
    void receivedInfoResponse(int line, QString body);
    void receivedDtmf(int line, QString digit);
    void received183(int line, QString sdp);
    void received180(int line);
    void receivedError(int line, int code, QString reason);
    // The first number here is an account, not a line as in the call signals above; both are plain
    // ints, so a mixed-up connection still compiles.
    void registerOK(int account, int expiry);
    void registerFail(int account, int code);
    void deregisterOk();
    void deregisterFail();
    void registerRequest(QString uri);
    void registerRequestOk(QString uri);
    void registerRequestFail(QString uri);
    void onHoldRequestOk(int line, QString sdp);
    void onHoldRequestFail(int line);
    void receivedNegotiationError(int line);
    void manualInfoResponseRequested(int line);
    void manualMessageResponseRequested(int line);
    void incomingNotify(int account, QString event, QString uri, QString message);
    void sigListAllowedMethods(QString methods);
    void sigListManualMethods(QString methods);
    void sipShutdownRequestProcessed();
};
