// The chat engine: one XMPP client in a thread of its own
// ("XmppClientThread"). Its public slots carry themselves into that thread.
#pragma once

#include "ChatMessage.h"
#include "ChatReconnectBackoff.h"
#include "LinkoraEnums.h"
#include "XmppFile.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMap>
#include <QtCore/QMultiMap>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <gloox/connectionlistener.h>
#include <gloox/discohandler.h>
#include <gloox/eventhandler.h>
#include <gloox/gloox.h>
#include <gloox/loghandler.h>
#include <gloox/messagesessionhandler.h>
#include <gloox/presence.h>
#include <gloox/presencehandler.h>
#include <gloox/siprofilefthandler.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class Logger;
class LogRecord;
class QSocketNotifier;
class StanzaExtensionIndex;
class TrustedCaFiles;
class XmppChatSession;
class XmppFTHandler;
class XmppHistory;
class XmppTlsClient;

namespace gloox
{
class StanzaExtension;
class Bytestream;
class Client;
class Tag;
class SIProfileFT;
} // namespace gloox

// One known resource of a contact.
struct ContactResource {
    QString chatId;
    QString resource;
    int presence = -1; // a LINKORA::ChatPresence, or -1
    QString statusText;
};

namespace XMPPENGINE
{
int presenceTypeFromGlooxToLinkora(int glooxType);
gloox::Presence::PresenceType presenceTypeFromLinkoraToGloox(int presence);
// True for TLS 1.2 and later, as the TLS layer names its protocols.
bool tlsProtocolAcceptable(const std::string &protocol);
// The chat states the engine registers a prototype of, in that order.
inline constexpr gloox::ChatStateType chatStatePrototypes[] = {gloox::ChatStateActive,
                                                               gloox::ChatStateComposing,
                                                               gloox::ChatStatePaused,
                                                               gloox::ChatStateInactive,
                                                               gloox::ChatStateGone,
                                                               gloox::ChatStateInvalid};
// New prototypes of the kinds the library registers for itself (client,
// disco, file-transfer profile) that can be made outside it; the caller owns them.
std::vector<gloox::StanzaExtension *> libraryPrototypes();
} // namespace XMPPENGINE

class XmppClient : public QObject,
                   public gloox::ConnectionListener,
                   public gloox::PresenceHandler,
                   public gloox::MessageSessionHandler,
                   public gloox::LogHandler,
                   public gloox::SIProfileFTHandler,
                   public gloox::DiscoHandler,
                   public gloox::EventHandler
{
    Q_OBJECT
public:
    // Makes an engine in a new thread "XmppClientThread"; deleting the engine ends the thread.
    static XmppClient *getNewInstance(const QString &logDir);

    explicit XmppClient(const QString &logDir, QObject *parent = nullptr);
    ~XmppClient() override;

    // Plain reads; only the engine's thread writes them.
    bool isConnecting() const
    {
        return m_connecting.load();
    }
    bool isConnected() const
    {
        return m_connected.load();
    }
    // "NoDisconnectionYet" until the first disconnection.
    QString lastDisconnectionReason() const;

    // Presence helpers (engine thread).
    std::optional<ContactResource> getBestPresence(const QString &chatId) const;
    bool isContactAvailable(const QString &chatId) const;
    QStringList getContactResources(QString chatId);

    // Chat sessions (engine thread).
    XmppChatSession *openChatSession(QString chatId);
    void closeMessageSession(QString chatId);
    XmppChatSession *createChatSession(gloox::JID jid, gloox::MessageSession *session);

    // gloox callbacks.
    void handleDiscoInfo(const gloox::JID &from, const gloox::Disco::Info &info, int context) override;
    void handleDiscoItems(const gloox::JID &from, const gloox::Disco::Items &items, int context) override;
    void handleDiscoError(const gloox::JID &from, const gloox::Error *error, int context) override;
    void handleEvent(const gloox::Event &event) override;
    void onConnect() override;
    bool onTLSConnect(const gloox::CertInfo &info) override;
    void onDisconnect(gloox::ConnectionError error) override;
    void handlePresence(const gloox::Presence &presence) override;
    void handleMessageSession(gloox::MessageSession *session) override;
    void handleLog(gloox::LogLevel level, gloox::LogArea area, const std::string &message) override;
    void handleFTRequest(const gloox::JID &from,
                         const gloox::JID &to,
                         const std::string &sid,
                         const std::string &name,
                         long size,
                         const std::string &hash,
                         const std::string &date,
                         const std::string &mimetype,
                         const std::string &desc,
                         int stypes) override;
    void handleFTRequestError(const gloox::IQ &iq, const std::string &sid) override;
    void handleFTBytestream(gloox::Bytestream *bs) override;
    const std::string
    handleOOBRequestResult(const gloox::JID &from, const gloox::JID &to, const std::string &sid) override;

public slots:
    void
    connectToServer(QString username, QString password, QString server, int port = 5222, QString resource = QString());
    void disconnectFromServer();
    void reconnect(int waitMs);
    // Connects again after a failure, waiting longer after each one (see
    // ChatReconnectBackoff); freshClient replaces the library client first,
    // and the first such attempt after a stable connection is made at once.
    void retryConnection(bool freshClient);
    // Refused credentials may be tried again at the next connectToServer: a
    // CTI login with them went through since.
    void forgetRefusedCredentials()
    {
        if (repost([this] {
                forgetRefusedCredentials();
            }))
            return;
        m_refused.reset();
    }
    int getKeepAliveSendIntervalSec();
    bool setKeepAliveSendIntervalSec(int seconds);

    void requestContacts();
    void requestContactsPresence();
    void requestClientPresence();
    void updateClientPresence(LINKORA::ChatPresence presence, QString statusMsg = QString());
    // The chat ids of the PBX's extension list: only these get their
    // subscription requests accepted.
    void setKnownChatIds(QStringList chatIds);

    void sendMessage(QString chatId, QString msg);

    void sendOpenConversation(QString chatId);
    void sendStartComposing(QString chatId);
    void sendStopComposing(QString chatId);
    void sendCloseConversation(QString chatId);
    void sendMessageDisplayed(QString chatId);

    // Message archive.
    void getHistory(QDateTime fromDateTimeUTC);

    // File and vCard transfer.
    QString sendFile(QString toChatId, QString filepath, QString mimetype = QStringLiteral("text/plain"));
    QString sendVCard(QString toChatId, QByteArray data, QString name);
    void acceptFT(QString sid, QString downloadDir);
    void declineFT(QString sid);

signals:
    void sigConnected();
    void sigDisconnected(QString reason);
    void sigContactListUpdated(QMap<QString, QString> contactList);
    void sigContactPresenceMapUpdate(PresenceMap presenceMap);
    void sigContactPresenceChanged(QString chatId, LINKORA::ChatPresence status, QString statusMsg);
    void sigClientPresenceUpdate(LINKORA::ChatPresence status, QString statusMsg);
    void sigHistoryEnabled(bool enabled);
    void sigMessageReceived(ChatMessage message);
    void sigIsComposing(QString chatId, QString threadId, bool composingFlag);
    void sigMessageDelivered(QString chatId);
    void sigMessageOffline(QString chatId);
    void sigMessageDisplayed(QString chatId);
    void sigHistoryComplete(ChatMessageList msgList);
    void sigFTRequest(QString sid, QString from, QString filename, QString mimetype);
    void sigFTStart(QString sid);
    void sigFTSent(QString sid);
    void sigFTComplete(QString sid, QString filepath);
    void sigVCardComplete(QString sid, QByteArray data);
    void sigFTError(QString sid);
    void sigFTProgress(QString sid, float progress);

protected slots:
    void recvData();
    void startConnection();
    void closeConnection();
    void sendKeepAliveMessage();
    void onKeepAliveReplyTimeout();
    void onRetryTimeout();
    void onFTComplete(QString sid, XmppFile file);
    void onFTSent(QString sid);
    void onFTError(QString sid);
    void onFTProgress(QString sid, float progress);
    void onVCardComplete(QString sid, QByteArray data);
    void disposeStream(gloox::Bytestream *bs);

private:
    bool inEngineThread() const;
    // Bytes of the connection wait to be read.
    bool inputWaiting() const;
    // Runs call in the engine's thread later; true when the caller must return now.
    // Runs call later in the engine's thread, also when the caller is inside
    // gloox (the client must not change under it); true when the caller must return.
    template<typename F>
    bool repost(F &&call)
    {
        if (inEngineThread() && m_inLibraryCall == 0)
            return false;
        QTimer::singleShot(0, this, std::forward<F>(call));
        return true;
    }
    void cleanupOnClose();
    // Sends the stream's end and waits a bounded time for the server's, so
    // the socket is not closed on unread input (a reset loses what the
    // server has not read yet).
    void endStreamGracefully();
    void dropRecvNotifier();
    XmppFTHandler *createFTHandler(const XmppFile &file, const QString &sid);
    void disposeFTHandler(const QString &sid);
    void disposeAllFTHandlers();
    // Drops the profile and the history requester that belong to the current library client.
    void releaseClientHelpers();
    // Offers `file` to its `to` contact; the transfer id, or empty when nothing was offered.
    QString makeOffer(XmppFile file, const QString &offeredName, const QString &mimetype);
    void sendHistoryTag(gloox::Tag *tag);
    // The archive's ids on live messages are read from the first message on.
    void registerArchiveExtensions();
    // Registers prototype with the library client, through the shared index where it fits.
    void registerExtension(gloox::StanzaExtension *prototype);
    // Moves the library's own prototypes that the index can stand for behind it.
    void indexLibraryPrototypes();
    void endSession(XmppChatSession *session);
    void endAllSessions();
    void sendChatState(const char *sig, const QString &chatId, int state);
    bool writeTrustedCaFiles();
    LogRecord log(int priority) const;
    void armRetry(int waitMs, bool freshClient);
    // What is sent in one turn of the event loop goes out in one write.
    XmppTlsClient *tls() const;
    void gatherSendsForTurn();
    void flushSends();

    // What the last connectToServer was given.
    struct Account {
        QString username;
        QString password;
        QString server;
        int port = 0;
        QString resource;
        bool sameCredentials(const Account &other) const
        {
            return username == other.username && password == other.password && server == other.server
                && port == other.port;
        }
    };

    QTimer *m_recvTimer = nullptr;
    QSocketNotifier *m_recvNotifier = nullptr; // input is read as it arrives, not at the next tick
    QTimer *m_keepAliveSendTimer = nullptr;
    QTimer *m_keepAliveReplyTimer = nullptr;
    gloox::Client *m_client = nullptr;
    gloox::SIProfileFT *m_ft = nullptr;
    StanzaExtensionIndex *m_extensionIndex = nullptr; // owned by m_client's registry
    std::atomic<bool> m_connecting{false};
    std::atomic<bool> m_connected{false};
    bool m_keepAliveTimedOut = false;
    bool m_recvRescheduled = false;
    int m_inLibraryCall = 0; // inside gloox: the client must not be replaced now
    XmppTlsClient *m_corkedTls = nullptr; // holding this turn's sends
    QString m_ownJid;
    mutable QMutex m_reasonMutex; // the CTI library reads the reason from its thread
    QString m_disconnectReason;
    QMap<QString, XmppChatSession *> m_sessions;
    QMultiMap<QString, ContactResource> m_resources;
    QSet<QString> m_knownChatIds;
    Logger *m_logger = nullptr;
    QString m_logDir;
    // The trusted CAs beyond the platform's, handed to gloox by path.
    std::shared_ptr<const TrustedCaFiles> m_trustedCas;
    gloox::StringList m_caFiles;
    XmppHistory *m_history = nullptr;
    QMap<QString, XmppFile> m_pendingOffers; // received, neither accepted nor declined
    QMap<QString, XmppFTHandler *> m_ftHandlers;
    QSet<gloox::Bytestream *> m_streams; // handed over by the current profile
    QTimer *m_retryTimer = nullptr;
    bool m_retryFresh = false;
    ChatReconnectBackoff m_backoff;
    QElapsedTimer m_upSince;
    Account m_account;
    // Credentials the server refused: not tried again until others are given.
    std::optional<Account> m_refused;
};

namespace XMPPENGINE
{
int fileTypeFromMimeType(const QString &mimetype);
// Whether the file opens and gives its bytes (an empty file does).
bool fileReadable(const QString &path);
} // namespace XMPPENGINE
