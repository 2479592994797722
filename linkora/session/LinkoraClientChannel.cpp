// The companion client channel of the library object: the operations a host
// drives it with, and the wiring of the library's signals to the manager.
#include "Linkora.h"

#include "ClientSocketManager.h"
#include "LinkoraSessionTexts.h"
#include "Tracewell.h"

#include <QtCore/QDebug>
#include <QtCore/QMetaType>

namespace
{

// These arrays have static storage, so the lambdas in initTcpServer can keep a bare pointer to
// them for as long as the connections last. They are wrapped as QLatin1String when sent, so the
// text must stay within Latin-1.
const char kChatOffline[] = "OFFLINE";
const char kChatDelivered[] = "DELIVERED";
const char kChatDisplayed[] = "DISPLAYED";

} // namespace

// Called from another thread, the method invokes itself by name on the library thread and waits
// for the result; the second pass skips the thread check and does the work. If a manager already
// exists, its port is returned and initServer is not run again, so after closeTcpServer it is
// restartTcpServer that starts the server anew. A return of -1 can mean that the call never
// reached the library thread.
int Linkora::initTcpServer()
{
    static const char sig[] = "int Linkora::initTcpServer()";
    if (!inLibraryThread()) {
        int result = -1;
        // The string must match the method name, since the lookup happens at run time and a rename
        // would still compile. The result is written into this stack frame, which works because
        // the caller blocks until the method has run.
        if (!invokeBlocking("initTcpServer", Q_RETURN_ARG(int, result))) {
            qCritical() << sig << LinkoraSessionTexts::invokeFailed;
            return -1;
        }
        return result;
    }
    // One manager only: a second one would stay listening and wired out of
    // reach of close, restart and shutdown.
    if (m_clientSocketManager)
        return m_clientSocketManager->getServerPort();

    // The local pointer is what the lambda below captures, so the connections are tied to this
    // object rather than to whatever the member holds later.
    ClientSocketManager *manager = new ClientSocketManager(m_workingDir, nullptr);
    m_clientSocketManager = manager;

    // Qt must know a type by name before it can copy it into a queued signal call, so the
    // registrations come ahead of the connects.
    qRegisterMetaType<LoginDetails>("LoginDetails");
    qRegisterMetaType<BuddyStatusMap>("BuddyStatusMap");
    qRegisterMetaType<BuddyStatus>("BuddyStatus");
    qRegisterMetaType<CdrEntryList>("CdrEntryList");
    qRegisterMetaType<PhoneBookList>("PhoneBookList");
    qRegisterMetaType<ServiceStatusList>("ServiceStatusList");
    qRegisterMetaType<IdentityList>("IdentityList");
    qRegisterMetaType<VoicemailMessageList>("VoicemailMessageList");
    qRegisterMetaType<MailboxStatus>("MailboxStatus");
    qRegisterMetaType<ChatMessage>("ChatMessage");
    qRegisterMetaType<ChatMessageList>("ChatMessageList");

    using M = ClientSocketManager;
    // The chat delivery notices carry only the extension; the event name is
    // added here. The manager is the context, so they go with it.
    auto chatEvent = [manager](const char *event) {
        // The extension comes from the signal and the event from the capture: a delivered notice
        // for extension 204 ends up as sendChatMessageEvent("204", "DELIVERED").
        return [manager, event](const QString &exten) {
            manager->sendChatMessageEvent(exten, QLatin1String(event));
        };
    };
    // The chain stops at the first connect that fails: the ones before it stay in place and the
    // ones after it are not attempted, so order matters when adding an entry. qOverload picks a
    // signal by its argument list and must be kept in step with the declaration in the class.
    const bool connected = connect(this, &Linkora::loggedToServer, manager, &M::sendLoginMessage)
        && connect(this, &Linkora::disconnectedFromServer, manager, &M::sendLogoutMessage)
        && connect(this,
                   qOverload<QString, QString, QString, bool>(&Linkora::sigIncomingCall),
                   manager,
                   &M::sendIncomingCallMessage)
        && connect(this,
                   qOverload<QString, QString, QString>(&Linkora::sigAnsweredCall),
                   manager,
                   &M::sendAnsweredCallMessage)
        && connect(this,
                   qOverload<QString, QString, QString, bool>(&Linkora::sigFinishedCall),
                   manager,
                   &M::sendFinishedCallMessage)
        && connect(this, &Linkora::sigStartingCall, manager, &M::sendOriginateCallMessage)
        && connect(this, qOverload<QString, QString>(&Linkora::sigMissedCall), manager, &M::sendMissedCallMessage)
        && connect(this, &Linkora::sigCallTransferCanceled, manager, &M::sendCallTransferCanceledMessage)
        && connect(this, &Linkora::sigCallTransferStarted, manager, &M::sendCallTransferStartedMessage)
        && connect(this, &Linkora::sigCallTransferCompleted, manager, &M::sendCallTransferCompletedMessage)
        && connect(this, &Linkora::sigExtenStatusMapChanged, manager, &M::sendExtenStatusMap)
        && connect(this, &Linkora::sigExtenStatusChanged, manager, &M::sendExtenStatus)
        && connect(this, &Linkora::sigCdrChanged, manager, &M::sendCdr)
        && connect(this, &Linkora::sigPhonebookChanged, manager, &M::sendContacts)
        && connect(this, &Linkora::sigServiceStatusChanged, manager, &M::sendServiceStatus)
        && connect(this, &Linkora::sigServicesCodesReceived, manager, &M::sendDialCodesUpdateEvent)
        && connect(this, &Linkora::sigIdentitiesChanged, manager, &M::sendIdentities)
        && connect(this, &Linkora::sigVoicemailMsgList, manager, &M::sendVoicemailList)
        && connect(this, &Linkora::sigVoicemailDownloadCompleted, manager, &M::sendVoicemailMessageDownloadCompleted)
        && connect(this, &Linkora::sigRebrandingDownloadCompleted, manager, &M::sendRebrandingPackDownloadCompleted)
        && connect(this, &Linkora::sigMailboxStatusChanged, manager, &M::sendMailboxStatus)
        && connect(this, &Linkora::sigChatMessage, manager, &M::sendChatMessage)
        && connect(this, &Linkora::sigChatContactComposing, manager, &M::sendChatContactComposing)
        && connect(this, &Linkora::sigChatMessageOffline, manager, chatEvent(kChatOffline))
        && connect(this, &Linkora::sigChatMessageDelivered, manager, chatEvent(kChatDelivered))
        && connect(this, &Linkora::sigChatMessageDisplayed, manager, chatEvent(kChatDisplayed))
        && connect(this, &Linkora::sigChatConnected, manager, &M::sendChatConnected)
        && connect(this, &Linkora::sigChatDisconnected, manager, &M::sendChatDisconnected)
        && connect(this, &Linkora::sigC2cOriginate, manager, &M::sendC2cOriginate)
        && connect(this, &Linkora::sigC2cFinished, manager, &M::sendC2cFinished)
        && connect(this, &Linkora::sigChatFtRequest, manager, &M::sendChatFtRequest)
        && connect(this, &Linkora::sigChatFtStart, manager, &M::sendChatFtStart)
        && connect(this, &Linkora::sigChatFtSent, manager, &M::sendChatFtSent)
        && connect(this, &Linkora::sigChatFtComplete, manager, &M::sendChatFtComplete)
        && connect(this, &Linkora::sigChatVcardComplete, manager, &M::sendChatVCardComplete)
        && connect(this, &Linkora::sigChatFtError, manager, &M::sendChatFtError)
        && connect(this, &Linkora::sigChatFtProgress, manager, &M::sendChatFtProgress)
        && connect(this, &Linkora::sigChatHistory, manager, &M::sendChatHistory)
        && connect(this, &Linkora::sigChatHistoryEnabled, manager, &M::sendChatHistoryEnabled)
        && connect(this, &Linkora::sigGuiKeepAlive, manager, &M::sendKeepAlive);
    // A failed connect is only logged; the server is still started with the connections made so
    // far.
    if (!connected)
        qCritical() << sig << LinkoraSessionTexts::connectionFailed;

    // The server starts last, so the signals are already wired when the first client can connect.
    return manager->initServer();
}

// Uses the same hand-over to the library thread as initTcpServer, with -1 when the call cannot be
// made. Without a manager it becomes a first start, which also creates and wires one.
int Linkora::restartTcpServer()
{
    static const char sig[] = "int Linkora::restartTcpServer()";
    if (!inLibraryThread()) {
        int result = -1;
        if (!invokeBlocking("restartTcpServer", Q_RETURN_ARG(int, result))) {
            qCritical() << sig << LinkoraSessionTexts::invokeFailed;
            return -1;
        }
        return result;
    }
    log(TRWL::PRIO_INFO) << sig << LinkoraSessionTexts::restartingTcpServer << TRWL::endl;
    if (!m_clientSocketManager)
        return initTcpServer();
    // The manager is reused rather than replaced, so the signal connections survive the restart
    // and are not made twice.
    m_clientSocketManager->closeServer();
    return m_clientSocketManager->initServer();
}

// From another thread the close is only queued: the method returns without waiting, and the result
// says nothing about whether the server has closed yet. On the library thread closeServer has run
// by the time it returns.
bool Linkora::closeTcpServer()
{
    static const char sig[] = "bool Linkora::closeTcpServer()";
    if (!inLibraryThread()) {
        return invokeQueued("closeTcpServer", sig);
    }
    // Having no manager counts as success. The pointer is kept after closing, which lets
    // restartTcpServer take the short path.
    if (m_clientSocketManager)
        m_clientSocketManager->closeServer();
    return true;
}

// Here 0 stands for no port, both when the blocking call fails and when there is no manager,
// whereas the start methods report a failed call as -1.
int Linkora::getTcpServerPort()
{
    static const char sig[] = "int Linkora::getTcpServerPort()";
    if (!inLibraryThread()) {
        int result = 0;
        if (!invokeBlocking("getTcpServerPort", Q_RETURN_ARG(int, result))) {
            return 0;
        }
        return result;
    }
    // Asking for the port does not create a manager; that is left to initTcpServer.
    if (!m_clientSocketManager) {
        log(TRWL::PRIO_WARNING) << sig << LinkoraSessionTexts::invalidClientSocketManager << TRWL::endl;
        return 0;
    }
    return m_clientSocketManager->getServerPort();
}
