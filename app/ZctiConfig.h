#pragma once

#include <QtCore/QFlags>
#include <QtCore/QString>
#include <QtCore/QStringList>

// A setting that the command line, a file or a later event may override. Assigning a
// value marks it set and keeps the replaced value in previous; copies carry all three.
template<typename T>
struct TrackedSetting {
    bool isSet = false;
    T value{};
    T previous{};

    TrackedSetting() = default;
    // Starts out set, with value and previous both v.
    explicit TrackedSetting(const T &v)
        : isSet(true)
        , value(v)
        , previous(v)
    {
    }

    TrackedSetting &operator=(const T &v)
    {
        if (isSet) {
            previous = value;
            value = v;
        } else {
            value = v;
            previous = v;
            isSet = true;
        }
        return *this;
    }
};

// Configuration handed from start-up to the main window and read in copies elsewhere.
// Start-up fills password with the scrambled form (SimpleObfuscator::hide).
struct ZctiConfig {
    enum ZCdrFilterSettings {
        CdrIncoming = 0x001,
        CdrOutgoing = 0x002,
        CdrFromInternal = 0x004,
        CdrFromExternal = 0x008,
        CdrFromOther = 0x010,
        CdrToDirect = 0x020,
        CdrToGroup = 0x040,
        CdrToQueue = 0x080,
        CdrAnswered = 0x100,
        CdrNotAnswered = 0x200,
        CdrAll = 0x3FF
    };
    Q_DECLARE_FLAGS(ZCdrFilterFlags, ZCdrFilterSettings)

    TrackedSetting<QString> ctiAddress;
    TrackedSetting<QString> password;
    TrackedSetting<QString> user;
    TrackedSetting<QString> account;
    int chatKeepAliveSendIntervalSecs = 120;
    QString sipUser;
    QString sipPassword;
    QString sipDisplayName;
    QString queueNames;
    QStringList excludedOutlookFolders;
    int dtmfMode = 0;
    QStringList codecOrder;
    quint16 minJitterBufferMillis = 0;
    // Every SIP message written to the voice engine's trace file: numbers and names included.
    bool sipMessageTrace = false;
    quint16 maxJitterBufferMillis = 0;
    quint16 contactsRefreshTimeoutSecs = 0;
    quint16 cdrRefreshTimeoutSecs = 0;
    quint16 codecOrderRefreshTimeoutSecs = 0;
    quint16 identitiesRefreshTimeoutSecs = 0;
    quint16 queueStatsRefreshTimeoutSecs = 0;
    TrackedSetting<QString> sipRegistrarAddress;
    TrackedSetting<QString> sipProxyAddress;
    TrackedSetting<QString> sipProtocol{QStringLiteral("UDP")};
    TrackedSetting<quint8> sipTos;
    TrackedSetting<quint8> audioTos;
    quint8 secondsWithoutMediaBeforeHangup = 0;
    bool echoCanceller = true;
    bool echoCancellerLmsFilter = false;
    bool echoSuppressor = true;
    double suppressorLowerThreshold = 10.0;
    double suppressorUpperThreshold = 40.0;
    int suppressorDivider = 15;
    int suppressorConvergenceMillis = 4000;
    int requestedMode = -1;
    ZCdrFilterFlags cdrFilterValue;
    TrackedSetting<int> appMode; // a ZSETTINGS::AppMode value
    TrackedSetting<QString> micDevice;
    TrackedSetting<QString> spkDevice;
    TrackedSetting<QString> ringDevice;
    TrackedSetting<int> micVol{100};
    TrackedSetting<int> spkVol{100};
    TrackedSetting<int> language;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ZctiConfig::ZCdrFilterFlags)
