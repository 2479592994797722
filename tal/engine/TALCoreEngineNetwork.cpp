// Host-name lookup, the addresses and ports of a line, stopping a line's RTP, binary media, and the IAX stubs.
#include "EngineMediaTexts.h"
#include "EngineTexts.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "MvSipHandlerIface.h"
#include "TALCoreEngine.h"
#include "TALCoreEngineInternal.h"
#include "TalResultCodes.h"
#include "Tracewell.h"
#include "VirtualDeviceGlobalConfig.h"

#include <QtNetwork/QHostInfo>

namespace
{
// The line's audio media flow: its first one.
constexpr int audioFlow = -1;
// Compared with the cause of a hang-up in onIaxReceivedHangUp: a cause of 16 is reported as a
// finished call, any other value as a rejection by the remote side.
constexpr uchar normalCallClearing = 16;
} // namespace

// The calling thread is blocked until the resolver answers, because QHostInfo::fromName is
// synchronous. An empty string is the only sign of failure. The engine need not have started.
QString TALCoreEngine::lookupDnsName(const QString &hostName)
{
    m_logger->log(TRWL::PRIO_INFO, QLatin1String(EngineMediaTexts::lookingUp) + QLatin1Char(' ') + hostName);
    const QHostInfo info = QHostInfo::fromName(hostName);
    if (info.addresses().isEmpty()) {
        m_logger->log(TRWL::PRIO_WARNING, QLatin1String(EngineMediaTexts::noHostAddress) + QLatin1Char(' ') + hostName);
        return QString();
    }
    // A host with several addresses yields only the first one the resolver listed, and the rest
    // are dropped.
    const QString address = info.addresses().first().toString();
    m_logger->log(TRWL::PRIO_INFO,
                  QLatin1String(EngineMediaTexts::foundAddress) + address + QLatin1Char(' ')
                      + QLatin1String(EngineMediaTexts::forHostname) + QLatin1Char(' ') + hostName);
    return address;
}

// The port is read in the SIP handler's thread. Before the engine has started, the caller gets
// TalNotInitialised through the same int, so the result must be checked before it is used as a
// port.
int TALCoreEngine::getLocalSipPort()
{
    TAL_AFTER_INIT("getLocalSipPort")
    return inSipThread([this] {
        return m_sipHandler->getLocalSipPort(TAL::CallSignalingTransportProtocol::UDP);
    });
}

int TALCoreEngine::getLocalRtpPort(int line)
{
    MoIpLine *l = validLine(line, "getLocalRtpPort");
    return l ? l->getLocalRtpPort(audioFlow) : TalNoSuchLine;
}

int TALCoreEngine::getRemoteRtpPort(int line)
{
    MoIpLine *l = validLine(line, "getRemoteRtpPort");
    return l ? l->getRemoteRtpPort(audioFlow) : TalNoSuchLine;
}

// A QString cannot carry a result code, so an unknown line gives an empty string where the port
// getters give TalNoSuchLine.
QString TALCoreEngine::getRemoteAddress(int line)
{
    MoIpLine *l = validLine(line, "getRemoteAddress");
    return l ? l->getRemoteContactHost() : QString();
}

QString TALCoreEngine::getRemoteSignalingAddress(int line)
{
    MoIpLine *l = validLine(line, "getRemoteSignalingAddress");
    return l ? l->getRemoteContactHost() : QString();
}

int TALCoreEngine::terminateRTP(int line)
{
    MoIpLine *l = validLine(line, "terminateRTP");
    return l ? l->terminateRTP(audioFlow) : TalNoSuchLine;
}

// The flag is kept in the registry and can change only before the engine starts; later calls are
// refused and leave it as it was.
int TALCoreEngine::enableBinaryMiddleware(bool enable)
{
    TAL_BEFORE_INIT("enableBinaryMiddleware")
    m_registry->setBinaryMedia(enable);
    return 0;
}

bool TALCoreEngine::isBinaryMiddlewareEnabled() const
{
    return m_registry->isBinaryMedia();
}

// This engine has no IAX module.
int TALCoreEngine::IAXRegister(const QString &, const QString &, const QString &, const QString &)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::answerIaxCall(int, int, int, int)
{
    return TalModuleUnavailable;
}

// Before the start this answers TalNotInitialised and afterwards TalModuleUnavailable, whereas
// answerIaxCall gives the second code in both states.
int TALCoreEngine::answerIaxAudioCall(int)
{
    TAL_AFTER_INIT("answerIaxAudioCall")
    return TalModuleUnavailable;
}

void TALCoreEngine::iaxReceivedRinging(int lid)
{
    m_logger->log(TRWL::PRIO_INFO, QString(QLatin1String(EngineMediaTexts::iaxRinging)).arg(lid));
    if (MoIpLine *l = validLine(lid, "iaxReceivedRinging")) {
        // The status is set before the signal goes out, so a directly connected slot that reads
        // the line already finds the new state.
        l->setLineStatus(MoIpLine::LineSessionProgress);
        Q_EMIT sigIaxRinging(lid);
    }
}

void TALCoreEngine::iaxRemotePartyAnswered(int lid)
{
    m_logger->log(TRWL::PRIO_INFO, QString(QLatin1String(EngineMediaTexts::iaxAnswered)).arg(lid));
    if (MoIpLine *l = validLine(lid, "iaxRemotePartyAnswered")) {
        l->setLineStatus(MoIpLine::CallInProgress);
        Q_EMIT sigIaxCallEstablished(lid);
    }
}

// Only a log entry results: no line is looked up, no status changes and no signal is emitted.
void TALCoreEngine::onIncomingIaxCall(int line)
{
    m_logger->log(TRWL::PRIO_INFO, QString(QLatin1String(EngineMediaTexts::iaxIncoming)).arg(line));
}

// The cause picks the signal. Cause 16 emits sigCallFinished and drops the reason text; cause 17
// emits sigIaxCallRemotelyRejected with the reason and 17. An unknown line emits neither.
void TALCoreEngine::onIaxReceivedHangUp(int line, uchar causeCode, QString reason)
{
    m_logger->log(TRWL::PRIO_INFO, QString(QLatin1String(EngineMediaTexts::iaxHangup)).arg(line).arg(int(causeCode)));
    if (!validLine(line, "onIaxReceivedHangUp"))
        return;
    if (causeCode == normalCallClearing)
        Q_EMIT sigCallFinished(line);
    else
        Q_EMIT sigIaxCallRemotelyRejected(line, reason, int(causeCode));
}

// The number is passed on in the signal without a validLine check, as in onIaxRegisterFailure, so
// receivers must not assume that it names an existing line.
void TALCoreEngine::onIaxRegisterOK(int line)
{
    m_logger->log(TRWL::PRIO_INFO, QString(QLatin1String(EngineMediaTexts::iaxRegistrationOk)).arg(line));
    Q_EMIT sigIaxRegistrationOk(line);
}

void TALCoreEngine::onIaxRegisterFailure(int line)
{
    m_logger->log(TRWL::PRIO_INFO, QString(QLatin1String(EngineMediaTexts::iaxRegistrationFailed)).arg(line));
    Q_EMIT sigIaxRegistrationFailure(line);
}

// The cause is not compared with normalCallClearing here: even 16 is reported as a rejection,
// unlike in onIaxReceivedHangUp.
void TALCoreEngine::onIaxCallRemoteReject(int line, QString i_reason, uchar i_causecode)
{
    m_logger->log(TRWL::PRIO_INFO, QString(QLatin1String(EngineMediaTexts::iaxRejected)).arg(line));
    if (validLine(line, "onIaxCallRemoteReject"))
        Q_EMIT sigIaxCallRemotelyRejected(line, i_reason, int(i_causecode));
}
