#pragma once

#include "DtmfSequence.h"
#include "PhoneLine.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>
#include <memory>

class Linkora;
class QTimer;

// Driver of the user's desk phone (mode 1). The CTI server talks to the
// phone: this object turns the phone events that the session relays into
// numbered lines for the window, and the window's line commands back into
// the session's desk-phone commands and key presses. GUI thread only.
class PhoneApi : public QObject
{
    Q_OBJECT
public:
    // Vendor types.
    enum { Snom = 1, Yealink = 2, Grandstream = 4 };

    PhoneApi(Linkora *ctiClient,
             const QString &ownExtension,
             const QString &pbxAddress,
             const QString &firmwareVersion,
             int phoneType,
             QMap<int, QString> &serviceCodes,
             QObject *parent = nullptr);
    ~PhoneApi() override;

    // Line table.
    qint64 getLineIdFromCstaId(QString cstaId);
    QString getCstaIdFromLineId(qint64 lineId);
    bool updateLineRemote(qint64 lineId, QString remoteNum, QString remoteName);
    void setFinishedCall(qint64 lineId);
    bool isParkingSlot(qint64 number);

    // Commands. The bool ones are false when nothing was sent or queued.
    void dialNumber(QString number, QString account);
    void answerCall(qint64 lineId);
    void hangupCall(qint64 lineId);
    void putCallOnHold(qint64 lineId);
    void retrieveCall(qint64 lineId);
    void unattendedTransfer(QString number, qint64 lineId);
    bool redirectCall(QString number, qint64 lineId);
    bool initAttendedTransfer(qint64 lineId);
    bool startSecondCall(QString number, qint64 lineId, QString account);
    void completeTransfer(qint64 lineIdFrom, qint64 lineIdTo);
    bool parkCall(qint64 lineId);
    bool fastTransferCall(qint64 lineId);
    bool recordCall(qint64 lineId);
    void pressKey(QString key);
    void processDtmfSequence(qint64 lineId, QStringList digits);

    // Whether the constructor was given a session and connected to its events.
    bool libraryConnected = false;
    // True: one DTMF character per request; false: a whole run per request.
    bool singleDigitDtmf = true;
    // The names the window uses for the two flags above.
    bool &ready;
    bool &perKeyDtmf;

public slots:
    void setDisconnected();
    void processNextDtmfSequence();

signals:
    void sigDndStatusChanged(bool on);
    void sigConnectedCall(QString remoteNum, QString remoteName, qint64 lineId);
    void sigDisconnectedCall(QString remoteNum, QString remoteName, qint64 lineId);
    void sigIncomingCall(QString remoteNum, QString remoteName, qint64 lineId);
    void sigOutgoingCall(QString remoteNum, QString remoteName, qint64 lineId);
    // held: false when the call was put on hold, true when it was resumed.
    void sigHoldCall(qint64 lineId, bool held);
    void sigMissedCall(QString remoteNum, QString remoteName, qint64 lineId);

protected slots:
    void onPhoneEventIncomingCall(QString remoteNum, QString remoteName, QString cstaId);
    void onPhoneEventOutgoingCall(QString remoteNum, QString remoteName, QString cstaId);
    void onPhoneEventEstablishedCall(QString remoteNum, QString remoteName, QString cstaId);
    void onPhoneEventEndedCall(QString remoteNum, QString remoteName, QString cstaId);
    void onPhoneEventMissedCall(QString remoteNum, QString remoteName, QString cstaId);
    void onPhoneEventHoldCall(QString remoteNum, QString remoteName, QString cstaId);
    void onPhoneEventUnholdCall(QString remoteNum, QString remoteName, QString cstaId);
    void onPhoneEventDnd(bool on);

private:
    int sendDtmfCode(QString dtmf, qint64 lineId);
    qint64 addLine(const QString &remoteNum, const QString &cstaId);
    // Logs the event; the line of the call, or -1 after logging the miss.
    qint64 lineOfEvent(const char *signature,
                       const char *label,
                       const QString &remoteNum,
                       const QString &cstaId,
                       bool lookUp = true);
    // The frame of a line command: the line's CSTA id, or a null string
    // after logging a missing line.
    QString lineCsta(const char *signature, qint64 lineId);
    bool queueServiceCode(const char *signature, int codeKey, const char *missingText, qint64 lineId);
    // "TRANSFER", the number key by key, "POUND"; false when the number
    // holds a character the keypad cannot send.
    bool dialKeys(const char *signature, const QString &number, QStringList *keys);
    bool refuseForVendor(const char *signature);

    QString pbxAddress;
    QString ownExtension;
    QString firmwareVersion;
    Linkora *ctiClient = nullptr;
    int phoneType = 0;
    QTimer *dtmfTimer = nullptr;
    std::map<qint64, std::unique_ptr<PhoneLine>> callLines;
    qint64 nextLineId = 0;
    QList<DtmfSequence> dtmfQueue;
    const QMap<int, QString> *serviceCodes = nullptr;
};
