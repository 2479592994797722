#include "ZPEngine.h"

#include "ZPAccount.h"

ZPEngine::ZPEngine(const QMap<int, QString> &servicesCodes, const ZctiConfig &config, QObject *parent)
    : QObject(parent)
    , m_servicesCodes(servicesCodes)
    , m_config(config)
{
}

ZPEngine::~ZPEngine() = default;

bool ZPEngine::isStarted() const
{
    return true;
}

bool ZPEngine::init()
{
    if (!m_account) {
        m_account = new ZPAccount(m_config.sipUser, this);
        registerSipAccount();
    }
    return true;
}

ZPAccount *ZPEngine::getAccount() const
{
    return m_account;
}

void ZPEngine::shutdown()
{
    if (m_shuttingDown)
        return;
    m_shuttingDown = true;
    if (m_account)
        m_account->sipUnregister();
    m_tone.clear();
}

bool ZPEngine::isShutdownInProgress() const
{
    return m_shuttingDown;
}

const ZctiConfig &ZPEngine::getConfig() const
{
    return m_config;
}

void ZPEngine::updateCodecsOrder(const QStringList &codecs)
{
    m_config.codecOrder = codecs;
}

void ZPEngine::updateDtmfMode(LINKORA::DtmfMode mode)
{
    m_config.dtmfMode = mode;
}

// No SIP stack answers yet: the account's flag follows the request, no result signal comes.
void ZPEngine::registerSipAccount()
{
    ++m_registrationRequests;
    if (m_account)
        m_account->sipRegister();
}

void ZPEngine::unregisterSipAccount()
{
    if (m_account)
        m_account->sipUnregister();
}

bool ZPEngine::isInputDevicePlantronics() const
{
    return m_config.micDevice.value.contains(QLatin1String("Plantronics"), Qt::CaseInsensitive);
}

bool ZPEngine::isOutputDevicePlantronics() const
{
    return m_config.spkDevice.value.contains(QLatin1String("Plantronics"), Qt::CaseInsensitive);
}

QStringList ZPEngine::getAudioInputDeviceList() const
{
    return {};
}

QStringList ZPEngine::getAudioOutputDeviceList() const
{
    return {};
}

void ZPEngine::setInputAudioValue(int value)
{
    m_inputVolume = value;
}

void ZPEngine::setOutputAudioValue(int value)
{
    m_outputVolume = value;
}

void ZPEngine::changeAudioDevices(const ZctiConfig &config)
{
    m_config.micDevice = config.micDevice;
    m_config.spkDevice = config.spkDevice;
    m_config.ringDevice = config.ringDevice;
}

bool ZPEngine::hangupAudioCall(int line)
{
    m_hungUp << line;
    return true;
}

bool ZPEngine::startAudioCall(QString number)
{
    m_callRequests << QStringLiteral("startAudioCall:") + number;
    return false;
}

bool ZPEngine::answerAudioCall(int line)
{
    m_callRequests << QStringLiteral("answerAudioCall:%1").arg(line);
    return false;
}

bool ZPEngine::transferIncomingCall(int line, QString number)
{
    m_callRequests << QStringLiteral("transferIncomingCall:%1,%2").arg(line).arg(number);
    return false;
}

bool ZPEngine::transferEstablishedCall(int line, QString number)
{
    m_callRequests << QStringLiteral("transferEstablishedCall:%1,%2").arg(line).arg(number);
    return false;
}

bool ZPEngine::bridgeLinesRemotely(int lineA, int lineB)
{
    m_callRequests << QStringLiteral("bridgeLinesRemotely:%1,%2").arg(lineA).arg(lineB);
    return false;
}

bool ZPEngine::holdCall(int line, bool active)
{
    m_callRequests << QStringLiteral("holdCall:%1,%2").arg(line).arg(active ? 1 : 0);
    return false;
}

bool ZPEngine::isActive(int) const
{
    return false;
}

bool ZPEngine::isSessionProgress(int) const
{
    return false;
}

bool ZPEngine::parkCall(int line)
{
    m_callRequests << QStringLiteral("parkCall:%1").arg(line);
    return false;
}

bool ZPEngine::recordCall(int line)
{
    m_callRequests << QStringLiteral("recordCall:%1").arg(line);
    return false;
}

bool ZPEngine::fastTransferCall(int line)
{
    m_callRequests << QStringLiteral("fastTransferCall:%1").arg(line);
    return false;
}

void ZPEngine::processDtmfSequence(int line, QStringList digits)
{
    m_callRequests << QStringLiteral("processDtmfSequence:%1,%2").arg(line).arg(digits.join(QString()));
}

void ZPEngine::stopRinging(int line)
{
    m_callRequests << QStringLiteral("stopRinging:%1").arg(line);
}

void ZPEngine::requestCallDuration(int line)
{
    m_callRequests << QStringLiteral("requestCallDuration:%1").arg(line);
}

void ZPEngine::requestOutgoingPeakLevel(int line)
{
    m_callRequests << QStringLiteral("requestOutgoingPeakLevel:%1").arg(line);
}

QStringList ZPEngine::callRequests() const
{
    return m_callRequests;
}

void ZPEngine::enableDoNotDisturb(bool on)
{
    m_doNotDisturb = on;
}

void ZPEngine::startBusyTone()
{
    m_tone = QStringLiteral("busy");
}

void ZPEngine::startCongestionTone()
{
    m_tone = QStringLiteral("congestion");
}

void ZPEngine::stopBusyTone()
{
    if (m_tone == QLatin1String("busy"))
        m_tone.clear();
}

void ZPEngine::stopCongestionTone()
{
    if (m_tone == QLatin1String("congestion"))
        m_tone.clear();
}

QStringList ZPEngine::codecsOrder() const
{
    return m_config.codecOrder;
}

LINKORA::DtmfMode ZPEngine::dtmfMode() const
{
    return LINKORA::DtmfMode(m_config.dtmfMode);
}

int ZPEngine::inputAudioValue() const
{
    return m_inputVolume;
}

int ZPEngine::outputAudioValue() const
{
    return m_outputVolume;
}

int ZPEngine::registrationRequests() const
{
    return m_registrationRequests;
}

QString ZPEngine::playingTone() const
{
    return m_tone;
}

QList<int> ZPEngine::hungUpLines() const
{
    return m_hungUp;
}
