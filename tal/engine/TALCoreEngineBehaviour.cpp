// Behaviour settings: active account, account expiry and authentication name, SIP methods,
// do-not-disturb, automatic ringing, transports, missing media, User-Agent, device log level, log folder.
#include "TALCoreEngine.h"
#include "TALCoreEngineInternal.h"
#include "TalLogMask.h"
#include "TalResultCodes.h"

#include "EngineSettings.h"
#include "EngineTexts.h"
#include "MoIpLineManager.h"
#include "MvSipHandlerIface.h"
#include "ReSipHandler.h"
#include "SipAccount.h"
#include "TalGlobals.h"
#include "Tracewell.h"
#include "VirtualDevice.h"
#include "VirtualDeviceGlobalConfig.h"

#include <QtCore/QDir>

// With two accounts, 0 and 1 pass while -1 and 2 fail; with no accounts every index fails. The
// setters below depend on this check before they index the account list.
bool TALCoreEngine::isValidAccount(int account) const
{
    return account >= 0 && account < m_settings->getNumberOfAccounts();
}

// The handler's result is reduced to two outcomes: 0 stays 0 and anything else becomes
// TalInvalidSipAccount. A caller therefore can't tell a refusal by the handler from an index that
// was out of range; only the error line in the log marks the second case.
int TALCoreEngine::setActiveSipAccount(int account)
{
    TAL_AFTER_INIT("setActiveSipAccount")
    if (!isValidAccount(account)) {
        m_logger->log(TRWL::PRIO_ERROR,
                      QString::asprintf("Trying to set as active SIP account the invalid index: %d", account));
        return TalInvalidSipAccount;
    }
    m_logger->log(TRWL::PRIO_INFO, QString::asprintf("Set as active SIP account index: %d", account));
    // The lambda captures account by reference and its result is compared at once, so inSipThread
    // has to finish the work before it returns. Turning it into a queued call would leave a
    // dangling reference here and in the other methods that use it this way.
    return inSipThread([&] {
               return m_sipHandler->setActiveSipAccount(account);
           })
            == 0
        ? 0
        : TalInvalidSipAccount;
}

// The return value carries either an account index or an error code such as TalSipError, so
// callers must rule out the error codes before using it as an index.
int TALCoreEngine::getActiveSipAccount()
{
    TAL_AFTER_INIT("getActiveSipAccount")
    if (!m_sipHandler) {
        // Leaving here keeps the lambda below from calling through a null handler.
        m_logger->log(TRWL::PRIO_ERROR, QLatin1String(EngineTexts::invalidSipStack));
        return TalSipError;
    }
    return inSipThread([&] {
        return m_sipHandler->getActiveSipAccount();
    });
}

// Changes the account entry in the settings and makes no call to the SIP handler, which is why it
// needs neither the SIP thread nor an init check. Only the index is checked; seconds is handed on
// as given.
int TALCoreEngine::setSipAccountExpirationTime(int account, int seconds)
{
    if (!isValidAccount(account)) {
        m_logger->log(
            TRWL::PRIO_ERROR,
            QString::asprintf("Trying to set expiration time of the invalid SIP account with index: %d", account));
        return TalInvalidSipAccount;
    }
    m_logger->log(
        TRWL::PRIO_INFO,
        QString::asprintf("Set Expiration time of SIP account with index %d to %d seconds", account, seconds));
    // The range check above is what keeps at(account) inside the list.
    m_settings->getAccountList().at(account)->setExpireTime(seconds);
    return 0;
}

// Works like setSipAccountExpirationTime: the name goes into the account entry in the settings,
// and the SIP handler isn't called.
int TALCoreEngine::setSipAccountDigestUsername(int account, const QString &name)
{
    if (!isValidAccount(account)) {
        m_logger->log(TRWL::PRIO_ERROR,
                      QString::asprintf("Trying to set a new username to be used during authentication for the "
                                        "invalid SIP account with index: %d",
                                        account));
        return TalInvalidSipAccount;
    }
    // The Latin-1 round trip and the mask affect the log line only. The account receives the name
    // unchanged, including characters that Latin-1 can't hold.
    m_logger->log(
        TRWL::PRIO_INFO,
        QString::asprintf("Set username to be used during authentication for account with index %d to ", account)
            + TalLogMask::number(QString::fromLatin1(name.toLatin1())));
    m_settings->getAccountList().at(account)->setDigestUserName(name);
    return 0;
}

namespace
{
// Decides only whether a log text mentions the content type. The handler receives contentType for
// every method, whatever this returns.
bool withContentType(const QString &method)
{
    return method == QLatin1String("INFO") || method == QLatin1String("MESSAGE");
}
} // namespace

// The name is checked in upper case, so "prack" is accepted as well as "PRACK", but the handler
// gets the caller's spelling. A name outside the list ends with TalInvalidParameter before
// anything is logged or sent to the SIP thread.
int TALCoreEngine::enableSipMethod(const QString &method, const QString &contentType)
{
    TAL_AFTER_INIT("enableSipMethod")
    static const QStringList allowed = {QStringLiteral("INFO"),
                                        QStringLiteral("MESSAGE"),
                                        QStringLiteral("PRACK"),
                                        QStringLiteral("UPDATE"),
                                        QStringLiteral("OPTIONS")};
    if (!allowed.contains(method.toUpper()))
        return TalInvalidParameter;
    const QString typeText =
        withContentType(method) ? QLatin1String(EngineTexts::passingContentType) + contentType : QString();
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineTexts::enablingMethod) + method + QLatin1String(EngineTexts::inSipStackQuoted)
                      + typeText);
    const int result = inSipThread([&] {
        return m_sipHandler->enableMethod(method, contentType);
    });
    // The handler's own code is logged with its message and returned unchanged, so callers may see
    // values other than TalInvalidParameter.
    if (result != 0) {
        m_logger->log(
            TRWL::PRIO_SEVERE,
            QLatin1String(EngineTexts::enableMethodFailed) + method
                + (withContentType(method) ? QLatin1String(EngineTexts::withContentType) + contentType : QString())
                + getErrorMessage(result));
        return result;
    }
    return 0;
}

// Mirrors enableSipMethod but has its own list: NOTIFY is accepted here and not there, so the two
// lists can't simply be merged.
int TALCoreEngine::disableSipMethod(const QString &method)
{
    TAL_AFTER_INIT("disableSipMethod")
    static const QStringList allowed = {QStringLiteral("INFO"),
                                        QStringLiteral("MESSAGE"),
                                        QStringLiteral("PRACK"),
                                        QStringLiteral("UPDATE"),
                                        QStringLiteral("OPTIONS"),
                                        QStringLiteral("NOTIFY")};
    if (!allowed.contains(method.toUpper()))
        return TalInvalidParameter;
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineTexts::disablingMethod) + method + QLatin1String(EngineTexts::inSipStackQuoted));
    const int result = inSipThread([&] {
        return m_sipHandler->disableMethod(method);
    });
    if (result != 0) {
        m_logger->log(TRWL::PRIO_SEVERE,
                      QLatin1String(EngineTexts::disableMethodFailed) + method + getErrorMessage(result));
        return result;
    }
    return 0;
}

// The result is text, so an error can't be returned as a code. Callers have to look for the
// "ERROR" prefix before they treat the string as a list of methods.
QString TALCoreEngine::getEnabledSipMethods()
{
    if (!m_initialised)
        return QStringLiteral("ERROR - Init() not done");
    return inSipThread([&] {
        return m_sipHandler->getEnabledSipMethods();
    });
}

// The handler's answer isn't passed on: 0 means that the request was handed over, not that the
// handler confirmed it.
int TALCoreEngine::enableDoNotDisturb(bool on)
{
    TAL_AFTER_INIT("enableDoNotDisturb")
    m_logger->log(TRWL::PRIO_INFO, QString::asprintf("Setting DnD status to \"%d\" in the SIP Stack", int(on)));
    inSipThread([&] {
        return m_sipHandler->enableDND(on);
    });
    return 0;
}

// The state comes back through the reference, which leaves the return value free for the status
// code.
int TALCoreEngine::isDoNotDisturbEnabled(bool &on)
{
    TAL_AFTER_INIT("isDoNotDisturbEnabled")
    on = inSipThread([&] {
        return m_sipHandler->isDNDEnabled();
    });
    return 0;
}

// Mind the reversed sense: true turns ringing off, and the log shows the resulting state, so
// disable = true is logged as 0. Turning it off is also the condition for sendRinging, which
// answers TalWrongState while automatic ringing is on.
int TALCoreEngine::disableAutomaticRinging(bool disable)
{
    TAL_AFTER_INIT("disableAutomaticRinging")
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineTexts::settingAutoRinging) + QString::number(disable ? 0 : 1)
                      + QLatin1String(EngineTexts::inSipStack));
    inSipThread([&] {
        return m_sipHandler->disableAutomaticRinging(disable);
    });
    return 0;
}

int TALCoreEngine::isAutomaticRingingEnabled(bool &on)
{
    TAL_AFTER_INIT("isAutomaticRingingEnabled")
    on = inSipThread([&] {
        return m_sipHandler->isAutomaticRingingEnabled();
    });
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineTexts::autoRingingStatus) + QString::number(int(on))
                      + QLatin1String(EngineTexts::inSipStack));
    return 0;
}

// Must come before init, because it only records the choice in the settings and makes no call to a
// running SIP handler. enableTcpUsage follows the same rule.
int TALCoreEngine::enableTlsUsage(bool on)
{
    TAL_BEFORE_INIT("enableTlsUsage")
    m_logger->log(TRWL::PRIO_INFO, QString::asprintf("Setting TLS usage status to \"%d\" in the SIP Stack", int(on)));
    m_settings->enableTls(on);
    return 0;
}

int TALCoreEngine::enableTcpUsage(bool on)
{
    TAL_BEFORE_INIT("enableTcpUsage")
    m_logger->log(TRWL::PRIO_INFO, QString::asprintf("Setting TCP usage status to \"%d\" in the SIP Stack", int(on)));
    m_settings->enableTcp(on);
    return 0;
}

// Reads the settings rather than the handler, so it can answer before init as well as after it.
int TALCoreEngine::isTlsUsageEnabled(bool &on)
{
    on = m_settings->isTlsEnabled();
    return 0;
}

int TALCoreEngine::isTcpUsageEnabled(bool &on)
{
    on = m_settings->isTcpEnabled();
    return 0;
}

// Takes seconds but stores milliseconds: 5 is stored as 5000. Zero is accepted and stored as 0.
int TALCoreEngine::setWarningThresholdForMissingMedia(int seconds)
{
    TAL_BEFORE_INIT("setWarningThresholdForMissingMedia")
    if (seconds < 0) {
        m_logger->log(TRWL::PRIO_SEVERE, QLatin1String(EngineTexts::negativeMediaThreshold));
        return TalInvalidParameter;
    }
    // Negative values must be gone by now, since the cast would turn -1 into 4294967295 before the
    // multiplication.
    const quint32 ms = quint32(seconds) * 1000u;
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineTexts::mediaThresholdSet) + QString::number(ms)
                      + QLatin1String(EngineTexts::msUnit));
    m_settings->setMissingMediaMillisThreshold(ms);
    return 0;
}

// The threshold is read for the log text only. Calling this before
// setWarningThresholdForMissingMedia still sets the policy, but the log then shows the earlier
// threshold.
int TALCoreEngine::hangupWhenMediaMissingOverThreshold(bool hangup)
{
    TAL_BEFORE_INIT("hangupWhenMediaMissingOverThreshold")
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineTexts::hangupPolicyHead)
                      + QString::number(m_settings->getMissingMediaMillisThreshold())
                      + QLatin1String(EngineTexts::hangupPolicyMsTo) + QString::number(int(hangup)));
    m_settings->setMissingMediaHangupPolicy(hangup);
    return 0;
}

// Only the logged copy is reduced to Latin-1; the handler gets the full text.
int TALCoreEngine::setSipUserAgentString(const QString &text)
{
    TAL_AFTER_INIT("setSipUserAgentString")
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineTexts::settingUserAgent) + QString::fromLatin1(text.toLatin1())
                      + QLatin1Char('"'));
    inSipThread([&] {
        m_sipHandler->setUserAgentString(text);
        return 0;
    });
    return 0;
}

// The device is looked up by its id in the registry, and an unknown id ends with TalNoSuchDevice
// without changing any level.
int TALCoreEngine::setDeviceDebugLevel(TAL::LogLevelType level, int device)
{
    VirtualDevice *vd = m_registry->findVdById(device);
    if (!vd)
        return TalNoSuchDevice;
    // Unlike the table for all devices, -1 here keeps the default level.
    vd->setDebugLevel(level == -1 ? TRWL::PRIO_INFO : deviceLogLevel(level));
    return 0;
}

// The stored path ends with the platform's separator, so a file name can be appended directly.
// Where that is a slash, "logs" becomes "logs/" and "logs/" stays as it is.
int TALCoreEngine::setLogfilePath(const QString &path)
{
    TAL_BEFORE_INIT("setLogfilePath")
    m_settings->setLogPath(path.endsWith(QDir::separator()) ? path : path + QDir::separator());
    return 0;
}

QString TALCoreEngine::getRegisteredUsers()
{
    return m_initialised ? QStringLiteral("NONE") : QStringLiteral("ERROR - Init Not Done");
}

// The IAX count is tested first, so a refused call leaves the line limit untouched. Otherwise the
// line manager's own result is returned.
int TALCoreEngine::setMaxUsableLines(int sipLines, int iaxLines)
{
    TAL_BEFORE_INIT("setMaxUsableLines")
    // This engine drives no IAX lines.
    if (iaxLines != 0)
        return TalModuleUnavailable;
    return m_lines->setMaxLinesLimit(sipLines, 0);
}

// Writes to the global gmws instead of the settings, so the format isn't tied to this engine
// object.
int TALCoreEngine::setInternalAudioFormat(int sampleRate, int bitsPerSample, int channels)
{
    TAL_BEFORE_INIT("setInternalAudioFormat")
    gmws.sampleRate = sampleRate;
    // Whole-number division: 16 bits give 2 bytes and 8 give 1, so pass a multiple of 8.
    gmws.bytesPerSample = static_cast<unsigned char>(bitsPerSample / 8);
    gmws.channels = static_cast<unsigned char>(channels);
    return 0;
}

int TALCoreEngine::enableSipDebug(bool on)
{
    TAL_AFTER_INIT("enableSipDebug")
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(EngineTexts::settingSipDebug) + QString::number(int(on)));
    // The debug switch is called on ReSipHandler, not through the general handler interface. With
    // another handler the cast gives null, nothing is switched, and the result is still 0.
    auto *handler = dynamic_cast<ReSipHandler *>(m_sipHandler);
    if (handler)
        inSipThread([&] {
            return handler->enableSipDebug(on);
        });
    return 0;
}

// Returned by value, so changing the result has no effect until it goes back through
// setDefaultCallOptions. Neither placeCall nor startCall reads these defaults; a caller who wants
// them has to pass them to startCall.
TalCallOptions TALCoreEngine::getDefaultCallOptions()
{
    return m_defaultCallOptions;
}

void TALCoreEngine::setDefaultCallOptions(const TalCallOptions &options)
{
    m_defaultCallOptions = options;
}
