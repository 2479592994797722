#pragma once

#include "LinkoraEnums.h"
#include "ZPAccount.h"
#include "ZctiConfig.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QTimer;
class TALQtEngine;

// One usable sound device: the engine's id and name, and the operating system's longer name
// that is shown to the user and stored in the settings.
struct AudioDeviceEntry {
    int id = -1;
    QString engineName;
    QString longName;
};

// Why a registration of the softphone failed.
struct ZPRegistrationFailure {
    int code = 0;
    int cause = 0; // TAL::RegistrationFailureCause
    int tlsReason = 0; // TAL::TlsFailureReason, for a failed TLS handshake
};

// Softphone driver of mode 2: owns the voice engine, configures it, keeps the SIP account
// registered, plays the call-progress tones and routes each call's audio. Lives in the GUI
// thread; the engine's events reach it through queued connections.
class ZPEngine : public QObject
{
    Q_OBJECT
public:
    ZPEngine(const QMap<int, QString> &serviceCodes, const ZctiConfig &config, QObject *parent = nullptr);
    ~ZPEngine() override;

    bool start();
    int shutdown();
    bool loadAccounts();

    // The configuration the driver runs with (codec order, DTMF mode and devices as applied).
    const ZctiConfig &getConfig() const
    {
        return config;
    }
    // The voice engine, null without one; for tests and diagnostics.
    TALQtEngine *getEngine() const
    {
        return engine;
    }

    // Devices and volumes.
    bool setupDevices();
    bool populateInputAudioDeviceList();
    bool populateOutputAudioDeviceList();
    void changeAudioDevices(const ZctiConfig &config);
    bool setInputAudioValue(int level);
    bool setOutputAudioValue(int level);
    void muteInputAudio(bool mute);
    bool isInputDevicePlantronics() const;
    bool isOutputDevicePlantronics() const;
    // The first system device name that contains the engine's name, else the engine's name.
    static QString longNameFor(const QString &engineName, const QStringList &systemNames);
    // The id of the first entry with that long name; -1 when none has it.
    static int deviceIdFor(const QList<AudioDeviceEntry *> &list, const QString &longName);
    const QList<AudioDeviceEntry *> &getInputDevices() const
    {
        return inputDevices;
    }
    const QList<AudioDeviceEntry *> &getOutputDevices() const
    {
        return outputDevices;
    }
    int getMicDevice() const
    {
        return micDevice;
    }
    int getSpkDevice() const
    {
        return spkDevice;
    }
    int getRingDevice() const
    {
        return ringDevice;
    }
    // Engine ids of the tone files, in the order ringing, busy, remote ringing, call notice,
    // congestion, silence.
    QList<int> toneFileDevices() const;

    // Call control.
    bool startAudioCall(QString number);
    QString getSipAddress(QString number) const;
    bool transferEstablishedCall(int line, QString number);
    bool transferIncomingCall(int line, QString number);
    bool isActive(int line) const;
    bool parkCall(int line);
    bool fastTransferCall(int line);
    bool recordCall(int line);
    bool bridgeLinesRemotely(int line, int otherLine);

    // Tones and line audio.
    bool startRinging(int line);
    void stopRinging(int line);
    void checkRinging();
    bool startRingingSound();
    void stopRingingSound();
    bool startCallNotice();
    void stopCallNotice();
    bool startRemoteRinging(int line);
    void stopRemoteRinging(int line);
    bool startRemoteRinging();
    void stopRemoteRinging();
    bool startBusyTone();
    bool startCongestionTone();
    bool startSessionProgress(int line);
    void stopSessionProgress(int line, bool keepSpeaker);
    bool connectLineAudio(int line);
    void disconnectLineAudio(int line);
    bool isSessionProgress(int line) const;
    bool isLineAudioConnected() const;

    // Read-only views of the tone and line state.
    bool isRingingSoundPlaying() const
    {
        return !ringSoundDevices.isEmpty();
    }
    bool isCallNoticePlaying() const
    {
        return callNoticePlaying;
    }
    bool isRemoteRingingPlaying() const
    {
        return remoteRinging;
    }
    bool isBusyTonePlaying() const
    {
        return remoteBusy;
    }
    bool isCongestionTonePlaying() const
    {
        return remoteCongestion;
    }
    QList<int> getRingingLines() const
    {
        return ringingLines;
    }
    QList<int> getRemoteRingingLines() const
    {
        return remoteRingingLines;
    }
    QList<int> getMicLines() const
    {
        return micLines;
    }
    QList<int> getSpkLines() const
    {
        return spkLines;
    }

    // What the driver was asked to do; read by the window's tests.
    QStringList codecsOrder() const
    {
        return config.codecOrder;
    }
    LINKORA::DtmfMode dtmfMode() const
    {
        return LINKORA::DtmfMode(config.dtmfMode);
    }
    int inputAudioValue() const
    {
        return lastInputLevel;
    }
    int outputAudioValue() const
    {
        return lastOutputLevel;
    }
    int registrationRequests() const
    {
        return registrationCount;
    }
    bool isDoNotDisturbEnabled() const
    {
        return doNotDisturb;
    }
    // "busy", "congestion" or empty.
    QString playingTone() const;

public slots:
    bool init();
    bool isStarted() const;
    bool isShutdownInProgress() const;
    void updateCodecsOrder(QStringList codecsList);
    void updateDtmfMode(LINKORA::DtmfMode dtmfMode);
    int registerSipAccount();
    int unregisterSipAccount();
    ZPAccount *getAccount() const;
    // Why the last registration failed, set before sigRegistrationFail.
    ZPRegistrationFailure lastRegistrationFailure() const
    {
        return registrationFailure;
    }

    QStringList getAudioInputDeviceList() const;
    QStringList getAudioOutputDeviceList() const;
    void enableDoNotDisturb(bool on);

    bool answerAudioCall(int lineId);
    bool hangupAudioCall(int lineId);
    void onCallOriginate(int lineId, QString calledNum);
    void onCallEstablished(int lineId);
    void onCallTerminated(int lineId);
    void onRemoteRinging(int lineId);
    void requestCallDuration(int lineId);
    void requestOutgoingPeakLevel(int lineId);
    bool holdCall(int lineId, bool active);
    void onHoldOk(int lineId);
    void onSessionProgress(int lineId);
    void onHoldFailed(int lineId);
    void onSipErrorReceived(int lineId, int errcode, QString msg);
    void onIncomingCall(int lineId, QString caller, QString callee);
    void onCallCanceled(int lineId);
    int processDtmfSequence(int lineId, QStringList dtmfSequenceList);
    void stopBusyTone();
    void stopCongestionTone();
    void onFileReadingFinished(int device);

protected slots:
    void onRegisterAccountOk();
    void onRegisterAccountFailed();
    void onTlsRegisterAccountFailed();
    void onRegistrationFailureCause(int account, int code, int cause, int tlsReason);

signals:
    void sigRegistrationOk();
    void sigUnregistrationOk();
    void sigRegistrationFail();
    void sigRegistrationTlsFail();
    void sigCallEstablished(int);
    void sigCallTerminated(int);
    void sigCallDuration(int, int);
    void sigOutgoingPeakLevel(int, int);
    void sigIngoingPeakLevel(int, int);
    void sigOnHoldOk(qlonglong, bool);
    void sigOnHoldFailed(qlonglong);
    void sigCallOriginate(int, QString);
    void sigIncomingAudioCall(qlonglong, QString, QString);
    void sigCallCanceled(int);
    void sigSipErrorReceived(int, int, QString);
    void sigUpdatedOutputDevVolume(int);
    void sigUpdatedInputDevVolume(int);
    void sigPlantronicsHeadsetAttached(QString, QString, QString);
    void sigPlantronicsHeadsetDetached(QString);
    void sigPlantronicsHangupRequest(qlonglong);
    void sigPlantronicsAnswerRequest(qlonglong);
    void sigPlantronicsMuteChanged(bool);
    void sigError(int, QString);
    void sigNotify(QString);
    // Each call command asked of the driver, as "name:arguments", and each line given to
    // hangupAudioCall; nothing is kept of them.
    void sigCallCommandRequested(QString);
    void sigHangupRequested(int);

private:
    QString errorText(int code) const;
    bool serviceCodeDtmf(int line, int key, const char *signature, const char *firstLog, const char *missingLog);
    void noteCommand(const QString &command);
    void releaseToneDevices();
    bool populateAudioDeviceList(bool input);
    bool startSpeakerTone(bool &flag, int device, const char *sig, int priority, const char *failText);
    void stopSpeakerTone(bool &flag, int device, const char *sig, const char *failText);
    void releaseDeviceEntries(QList<AudioDeviceEntry *> &list);

    ZPAccount *account = nullptr;
    TALQtEngine *engine = nullptr;
    ZPRegistrationFailure registrationFailure;
    ZctiConfig config;
    bool shutdownInProgress = false;
    int micDevice = -1;
    int spkDevice = -1;
    int ringDevice = -1;
    int callNoticeFileDevice = -1;
    int ringingFileDevice = -1;
    int busyToneFileDevice = -1;
    int congestionToneFileDevice = -1;
    int remoteRingingFileDevice = -1;
    int silenceFileDevice = -1;
    QList<int> ringingLines;
    QList<int> remoteRingingLines;
    QList<int> micLines;
    QList<int> ringSoundDevices;
    QList<int> spkLines;
    QList<int> sessionProgressLines;
    bool remoteRinging = false;
    bool remoteBusy = false;
    bool remoteCongestion = false;
    bool callNoticePlaying = false;
    QTimer *busyToneTimer = nullptr;
    QTimer *congestionToneTimer = nullptr;
    QList<AudioDeviceEntry *> inputDevices;
    QList<AudioDeviceEntry *> outputDevices;
    bool inputDevicePlantronics = false;
    bool outputDevicePlantronics = false;
    const QMap<int, QString> *serviceCodes = nullptr;

    // Records for the read-only views above.
    int lastInputLevel = 0;
    int lastOutputLevel = 0;
    int registrationCount = 0;
    bool doNotDisturb = false;
    // Commands that are part of another one (a service code's digits) are not told apart.
    int m_nestedCommands = 0;
};
