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

void ZPEngine::hangupAudioCall(int line)
{
    m_hungUp << line;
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
