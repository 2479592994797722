#pragma once

#include "LinkoraEnums.h"
#include "ZPAccount.h"
#include "ZctiConfig.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

// Softphone driver of mode 2. Lives in the GUI thread and emits its signals
// there. Until the voice engine drives it, it keeps what it is asked to do
// (codecs, volumes, tones, hang-ups) and reports no registration result or call.
class ZPEngine : public QObject
{
    Q_OBJECT
public:
    ZPEngine(const QMap<int, QString> &servicesCodes, const ZctiConfig &config, QObject *parent = nullptr);
    ~ZPEngine() override;

    bool isStarted() const;
    // Second start step: devices, then the SIP account, which registers it.
    bool init();
    // Null before init.
    ZPAccount *getAccount() const;
    void shutdown();
    bool isShutdownInProgress() const;

    // The configuration the driver was built with.
    const ZctiConfig &getConfig() const;

    void updateCodecsOrder(const QStringList &codecs);
    void updateDtmfMode(LINKORA::DtmfMode mode);
    void registerSipAccount();
    void unregisterSipAccount();

    bool isInputDevicePlantronics() const;
    bool isOutputDevicePlantronics() const;
    QStringList getAudioInputDeviceList() const;
    QStringList getAudioOutputDeviceList() const;
    void setInputAudioValue(int value);
    void setOutputAudioValue(int value);
    void changeAudioDevices(const ZctiConfig &config);

    bool hangupAudioCall(int line);
    // Call commands of the voice engine: until it drives them they are only
    // recorded and fail.
    bool startAudioCall(QString number);
    bool answerAudioCall(int line);
    bool transferIncomingCall(int line, QString number);
    bool transferEstablishedCall(int line, QString number);
    bool bridgeLinesRemotely(int lineA, int lineB);
    bool holdCall(int line, bool active);
    bool isActive(int line) const;
    bool isSessionProgress(int line) const;
    bool parkCall(int line);
    bool recordCall(int line);
    bool fastTransferCall(int line);
    void processDtmfSequence(int line, QStringList digits);
    void stopRinging(int line);
    void requestCallDuration(int line);
    void requestOutgoingPeakLevel(int line);
    void startBusyTone();
    void startCongestionTone();
    void stopBusyTone();
    void stopCongestionTone();
    void enableDoNotDisturb(bool on);
    bool isDoNotDisturbEnabled() const
    {
        return m_doNotDisturb;
    }

    // What the driver holds now: read by the window's tests.
    QStringList codecsOrder() const;
    LINKORA::DtmfMode dtmfMode() const;
    int inputAudioValue() const;
    int outputAudioValue() const;
    int registrationRequests() const;
    // "busy", "congestion" or empty.
    QString playingTone() const;
    QList<int> hungUpLines() const;
    // The call commands asked for, as "name:arguments".
    QStringList callRequests() const;

signals:
    void sigRegistrationOk();
    void sigUnregistrationOk();
    void sigRegistrationFail();
    void sigRegistrationTlsFail();
    void sigCallOriginate(int line, QString number);
    void sigCallEstablished(int line);
    void sigCallTerminated(int line);
    void sigCallDuration(int line, int seconds);
    void sigOutgoingPeakLevel(int line, int level);
    void sigOnHoldOk(qlonglong line, bool held);
    void sigOnHoldFailed(qlonglong line);
    void sigIncomingAudioCall(qlonglong line, QString number, QString name);
    void sigCallCanceled(int line);
    void sigSipErrorReceived(int line, int code, QString text);
    void sigError(int type, QString text);
    void sigNotify(QString text);
    void sigPlantronicsHeadsetDetached(QString name);
    void sigPlantronicsHeadsetAttached(QString name, QString vendor, QString product);
    void sigUpdatedOutputDevVolume(int value);
    void sigUpdatedInputDevVolume(int value);
    void sigPlantronicsHangupRequest(qlonglong line);
    void sigPlantronicsAnswerRequest(qlonglong line);
    void sigPlantronicsMuteChanged(bool muted);

private:
    const QMap<int, QString> &m_servicesCodes;
    ZctiConfig m_config;
    ZPAccount *m_account = nullptr;
    bool m_shuttingDown = false;
    int m_inputVolume = 0;
    int m_outputVolume = 0;
    int m_registrationRequests = 0;
    QString m_tone;
    QList<int> m_hungUp;
    bool m_doNotDisturb = false;
    QStringList m_callRequests;
};
