// The CTI library object. A host constructs one, calls init(), and from then
// on the object lives in its own thread, "LinkoraThread", which owns the
// socket, the timers, the caches and the framer. Public operations called
// from another thread carry themselves into that thread; signals are emitted
// there.
//
// The implementation is split by concern: Linkora.cpp (object, thread,
// marshalling, loggers), LinkoraConnection.cpp (connection and login),
// LinkoraTransport.cpp (messages on the socket, dump), LinkoraKeepAlive.cpp,
// LinkoraDispatch.cpp, LinkoraClientChannel.cpp and the feature files in
// linkora/features/.
#pragma once

#include "linkora_global.h"

#include "AnsweredCallEvent.h"
#include "BuddyEntry.h"
#include "BuddyStatus.h"
#include "CallCenterReport.h"
#include "CallInfo.h"
#include "CallLocalInfoUpdateEvent.h"
#include "Cdr.h"
#include "CdrEntry.h"
#include "ChannelStatus.h"
#include "ChatConfiguration.h"
#include "ChatMessage.h"
#include "ColpUpdateEvent.h"
#include "DiagnosticMessage.h"
#include "FavoriteEntry.h"
#include "FinishedCallEvent.h"
#include "IdentityEntry.h"
#include "InCallServiceStatus.h"
#include "IncomingCallEvent.h"
#include "LinkoraEnums.h"
#include "LoginDetails.h"
#include "MailboxStatus.h"
#include "MissedCallEvent.h"
#include "OriginateCallEvent.h"
#include "PhoneBook.h"
#include "PhoneBookEntry.h"
#include "QueueEvent.h"
#include "QueueMember.h"
#include "QueueOperatorPeriodicStats.h"
#include "QueuePeriodicStats.h"
#include "QueuePeriodicStatsList.h"
#include "QueueStats.h"
#include "ServerCommand.h"
#include "ServerCommandResponse.h"
#include "ServiceStatus.h"
#include "ServicesDialCodesMap.h"
#include "SipConfiguration.h"
#include "TransferCanceledCallEvent.h"
#include "TransferCompletedCallEvent.h"
#include "TransferStartedCallEvent.h"
#include "VoicemailMessage.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QGenericArgument>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtNetwork/QSslError>

#include <atomic>
#include <memory>

class C2CFinishedEventMsg;
class C2COriginateEventMsg;
class ClientSocketManager;
class Logger;
class LinkoraSignalQueue;
class LogRecord;
class MessageRedactor;
class Persistence;
class QCoreApplication;
class QSslSocket;
class QTextDecoder;
class QTimer;
class SimpleXmlParser;
class XmppClient;
class ZXmlMessage;
class ZctisDownloader;
struct WriterConfig;
enum class InboundRow : int;

// Queue name -> operators whose statistics are wanted in that queue.
typedef QMap<QString, QStringList> QueueOperMap;

class LINKORA_EXPORT Linkora : public QThread
{
    Q_OBJECT
public:
    enum ConnectionState { Connecting = 0, LoggedIn = 1, Disconnecting = 2, Disconnected = 3 };

    // The longest server message framed, in UTF-16 code units: a phonebook
    // of 200,000 contacts is about 50 Mi of them; a message past the bound
    // is dropped, so a server that never ends one cannot take all memory.
    static constexpr int ServerMessageBound = 128 * 1024 * 1024;

    Linkora(QString osType, QString osVersion, QString swType, QString swVersion, QString deviceId, QString workingDir);
    ~Linkora() override;

    // Queries: never re-invoked. The getters read snapshots that the
    // library thread keeps, so any thread may call them.
    QString getVersion();
    bool hasOutlookSupportBuilt();
    bool hasChatSupportBuilt();
    bool enableOutlookSupport(bool enable, const QStringList &folders);
    static QString getInterfaceMacAddress(QString ipAddress);
    bool isInMobileAppMode() const;
    bool appModeIsMobile(LINKORA::AppMode mode) const;
    QString getDisplayedNum() const;
    QString getSipRegistrarAddress() const;
    quint16 getSipRegistrarPort() const;
    QString getSipProxyAddress() const;
    quint16 getSipProxyPort() const;
    int getConnectionState();
    bool isSocketConnected() const;
    LINKORA::ServerFeatures getServerFeatures() const;
    LINKORA::CallCenterRole getCallCenterRole() const;

    void initLogger(QString filePath);
    void initMsgLogger(const QString &filePath);

    // Number operations, in the caller's thread.
    static QString purifyOutgoingNumber(const QString &number);
    bool isExtenNum(const QString &number) const;
    QString getPurifiedOutgoingNumber(const QString &number) const;
    QString purifyIncomingNumber(const QString &number) const;
    static bool isPhoneNum(const QString &number);
    static bool isMobileNum(const QString &number);
    // A number as it may appear in a log: its last three characters hidden.
    static QString numAnonymizer(const QString &number);
    // The service dial codes as JSON text, in the caller's thread.
    Q_INVOKABLE QString getServicesCodes() const;

    // Chat bridge, in the caller's thread (always the library thread).
    bool enableChatSupport(bool enable);
    QString extenFromchatId(const QString &chatId);
    QString chatIdFromExten(const QString &exten);
    void updateExtenStatusPresence(const QString &exten, LINKORA::ChatPresence presence, const QString &statusMsg);

    // Conferences are not offered through the CTI server: these do nothing.
    void startConferenceCall();
    void hangupConferenceCall();
    void holdonConferenceCall();
    void retrieveConferenceCall();

public slots:
    bool init();

    bool shutdown();

    // Connection and login.
    bool setServerAddress(const QString &address);
    bool connectToServer(QString user,
                         QString password,
                         QString domain,
                         LINKORA::AppMode mode,
                         QString serverIp = QString(),
                         quint16 serverPort = 0);
    void reconnectToServer();
    bool isConnected();
    bool isChatConnected();
    bool logout();
    bool abortConnection();
    void disconnectFromServer(const QString &reason);
    void ignoreSslErrors(bool ignore);
    void changePassword(const QString &oldpwd, const QString &newpwd);
    bool requestAccessToken();
    bool requestAccessToken_internal();
    void getServiceCodeList();
    void sendAuth();

    // Transport.
    bool enableMessagesDump(bool enable);
    bool injectMessage(const QString &text);

    // Keep-alive.
    bool sendKeepAlive();
    bool stopKeepAliveTimer();
    bool enableGuiKeepAlive(bool enabled);
    bool requestGuiKeepAlive();
    bool ackGuiKeepAlive();
    bool setChatKeepAliveSendIntervalSec(int seconds);
    int getChatKeepAliveSendIntervalSec();

    // Companion client channel.
    int initTcpServer();
    int restartTcpServer();
    bool closeTcpServer();
    int getTcpServerPort();

    // Call control.
    bool newCall(QString number,
                 LINKORA::NumberOutgoingPrefix prefix = LINKORA::OUTGOING_PREFIX_AUTO,
                 QString identity = QString());
    bool newCallToMobile(QString number,
                         LINKORA::NumberOutgoingPrefix prefix = LINKORA::OUTGOING_PREFIX_AUTO,
                         QString identity = QString());
    bool hangupCall(QString callid, QString reason = QString());
    bool hangupChannel(QString channel, QString reason = QString(), QString authToken = QString());
    bool refuseCall(QString callid, QString identity = QString());
    bool cancelCall(QString callid);
    bool muteCall(QString callid);
    bool holdonCall(QString callid);
    bool retrieveCall(QString callid);
    bool redirectCall(QString callid, QString toNumber);
    bool redirectCallToMobile(const QString &callid);
    bool transferCallWithOffer(const QString &callid, const QString &toNumber);
    bool transferCallNoOffer(const QString &callid, const QString &toNumber);
    bool parkCall(const QString &callid);
    bool bridgeCalls(const QString &callid1, const QString &callid2);

    // Directory.
    bool getIdentities();
    bool getContactsList(bool current = false, LINKORA::PhonebookTypeFlags types = LINKORA::PB_TYPE_ALL);
    // The bound on one server message (ServerMessageBound unless set).
    bool setServerMessageBound(int chars);
    bool getCDR(bool current = false, QString lastUid = QString());

    // Chat.
    bool sendChatMessage(QString exten, QString msg);
    bool chatFtAccept(QString sid, QString downloadDir);
    bool chatFtDecline(QString sid);
    bool getChatHistory(QDateTime fromDateTimeUTC);
    bool sendChatOpenConversation(QString exten);
    bool sendChatStartComposing(QString exten);
    bool sendChatStopComposing(QString exten);
    bool sendChatCloseConversation(QString exten);
    bool sendChatMessageDisplayed(QString exten);
    bool setClientPresence(LINKORA::ChatPresence presence, QString statusMsg);
    QString sendChatVCard(QString exten, QByteArray vcard, QString name);
    QString sendChatFile(QString exten, QString filepath);

    // Other features.
    bool getExtenStatus();
    bool getServiceStatus();
    bool getVoicemail(LINKORA::VmMsgTypeFlag types);
    bool getMailboxStatus();
    bool getFavoriteList();
    bool addFavourite(const FavoriteEntry &entry);
    bool deleteFavourite(const FavoriteEntry &entry);
    bool getPeerList();
    bool getTenantList();
    bool subscribeTenantEvents(const QString &tenant);
    bool requestCCReport(LINKORA::PeriodType period,
                         const QList<int> &answThList,
                         const QList<int> &lostThList,
                         const QString &locale,
                         const QDateTime &startDate = QDateTime(),
                         const QDateTime &endDate = QDateTime());
    bool sendServerCommand(const ServerCommand &command);
    bool setDeviceToken(const QString &token, LINKORA::NotificationService serviceType = LINKORA::NOTIFICATION_NONE);
    bool sendDeviceToken(const QString &token, LINKORA::NotificationService serviceType = LINKORA::NOTIFICATION_NONE);
    void getChannelStatus(const QString &channel);
    bool addPhoneBookContact(const PhoneBookEntry &entry);
    bool updatePhoneBookContact(const PhoneBookEntry &entry);
    bool deletePhoneBookContact(const PhoneBookEntry &entry);
    bool addPhoneBookContactFromJson(const QString &jsonContactString);
    bool updatePhoneBookContactFromJson(const QString &jsonContactString);
    bool deletePhoneBookContactFromJson(const QString &jsonContactString);
    bool setUFWD(const QString &number);
    bool unsetUFWD();
    bool setForkToMobile();
    bool unsetForkToMobile();
    bool downloadVoicemailMessage(const QString &id, const QString &uuid, const QString &directory);
    bool deleteVoicemailMessage(const QString &id);
    bool markVoicemailMessage(const QString &id, LINKORA::VmMsgType type);
    // The server's acknowledgement gives sigSmsSent; its error notice, no
    // answer in time or a lost session gives sigSmsSendFailed.
    bool sendSms(QString recipient, QString text, QString recipientName = QString());
    bool downloadRebrandingPackage(const QString &lastMd5, const QString &outputDir);
    bool getQueueList();
    bool getAllQueuesStats();
    bool getAllQueuePeriodicStats(LINKORA::PeriodType period,
                                  const QDateTime &startDate = QDateTime(),
                                  const QDateTime &endDate = QDateTime());
    bool
    getAllQueueOperatorPeriodicStats(LINKORA::PeriodType period, const QDateTime &startDate, const QDateTime &endDate);
    bool getQueuePeriodicStats(const QStringList &queueList,
                               LINKORA::PeriodType period,
                               const QDateTime &startDate = QDateTime(),
                               const QDateTime &endDate = QDateTime());
    bool getQueueOperatorPeriodicStats(const QueueOperMap &queueOperatorMap,
                                       LINKORA::PeriodType period,
                                       const QDateTime &startDate,
                                       const QDateTime &endDate);
    bool addQueueDynamicMember(const QString &queueId, const QString &operatorNum, int penalty);
    bool removeQueueDynamicMember(const QString &queueId, const QString &operatorNum);
    bool pauseQueues(bool paused, const QString &exten, const QString &reason, const QString &queueId);
    bool pauseOperators(bool paused, const QStringList &opList, const QString &reason, const QString &queueId);
    QString getOutboundLinePrefix();
    // Desk-phone commands, carried out by the CTI server.
    void phoneCommandMakeCall(QString numberToCall, QString account);
    void phoneCommandSendDtmfs(QString lineId, QStringList digits);
    void phoneCommandPressKeys(QStringList keys);
    void phoneCommandPutOnHold(QString lineId);
    void phoneCommandResumeFromHold(QString lineId);
    void phoneCommandUfwdSet(QString numberToForward, QString account);
    void phoneCommandUfwdUnset(QString account);
    void phoneCommandAnswerIncomingCall(QString lineId);
    void phoneCommandHangupCall(QString lineId);
    void phoneCommandUnattendedTransfer(QString lineId, QString transferTo);
    void phoneCommandAttendedTransfer(QString lineId, QString transferTo);
    void phoneCommandGetDndStatus();

signals:
    void disconnectedFromServer(const QString &reason);
    void loggedToServer(const LoginDetails &login);
    void sigIdentitiesChanged(const IdentityList &identities);
    void sigFavouritesChanged(const FavoriteList &favList);
    void sigPhonebookChanged(const PhoneBookList &pblist, const LINKORA::PhonebookTypeFlags &availPbTypes);
    void sigExtenStatusChanged(const BuddyStatus &bs);
    void sigExtenStatusMapChanged(const BuddyStatusMap &bsMap);
    void sigCdrChanged(const Cdr &cdr);
    void sigIncomingCall(const IncomingCallEvent &event);
    void sigIncomingCall(QString id, QString from, QString to, bool isC2C);
    void sigOutgoingCall(const OriginateCallEvent &event);
    void sigStartingCall(QString id, QString from, QString to);
    void sigAnsweredCall(const AnsweredCallEvent &event);
    void sigAnsweredCall(QString id, QString from, QString to);
    void sigFinishedCall(const FinishedCallEvent &event);
    void sigFinishedCall(QString id, QString from, QString to, bool missed);
    void sigMissedCall(const MissedCallEvent &event);
    void sigMissedCall(QString id, QString from);
    void sigCallLocalInfoUpdate(const CallLocalInfoUpdateEvent &event);
    void sigColpUpdate(const ColpUpdateEvent &event);
    void sigCallTransferCanceled(const QString &id, const QString &reason);
    void sigCallTransferStarted(const TransferStartedCallEvent &event);
    void sigCallTransferCompleted(const TransferCompletedCallEvent &event);
    void sigCallInfoChanged(QString id, QString from, QString to);
    void sigVoicemailMsgList(const VoicemailMessageList &voicemailMessageList);
    void
    sigVoicemailDownloadCompleted(const QString &messageId, const QString &messageUuid, const QString &outputFilePath);
    void sigRebrandingDownloadCompleted(const QString &outputFilePath);
    void sigRebrandingPackageChanged();
    void sigMailboxStatusChanged(const MailboxStatus &status);
    void sigC2cOriginate(const QString &id, const QString &to, const QString &type);
    void sigC2cFinished(const QString &id);
    void sigServiceStatusChanged(const ServiceStatusList &list);
    void sigAuthTokenReceived(const QString &token, const QDateTime &expirationDate);
    void sigAuthTokenError(const QString &errorMsg);
    void sigServerCommandResponse(const ServerCommandResponse &srvCommandResponse);
    void sigDiagnosticMessageReceived(const DiagnosticMessage &msg);
    void sigChatConnected();
    void sigChatDisconnected(const QString &reason);
    void sigChatMessage(const ChatMessage &message);
    void sigChatContactComposing(const QString &exten, const QString &threadId, bool composingFlag);
    void sigChatMessageOffline(const QString &exten);
    void sigChatMessageDelivered(const QString &exten);
    void sigChatMessageDisplayed(const QString &exten);
    void sigChatFtRequest(const QString &sid, const QString &from, const QString &filename, const QString &mimetype);
    void sigChatFtStart(const QString &sid);
    void sigChatFtSent(const QString &sid);
    void sigChatFtComplete(const QString &sid, const QString &filepath);
    void sigChatVcardComplete(const QString &sid, const QByteArray &data);
    void sigChatFtError(const QString &sid);
    void sigChatFtProgress(const QString &sid, float progress);
    void sigChatHistory(const ChatMessageList &msgList);
    void sigChatHistoryEnabled(bool enabled);
    void sigGuiKeepAlive();
    void sigTenantListReceived(const QMap<QString, QString> &tenantMap);
    void sigChannelStatusReceived(const ChannelStatus &channelStatus);
    void sigQueueMemberAdded(const QueueMember &member);
    void sigQueueMemberRemoved(const QueueMember &member);
    void sigQueueMemberPauseChanged(const QueueMember &member, bool isPaused);
    void sigAllQueuesStatsReceived(const QueueStatsList &queueStatsList);
    void sigQueueStatsReceived(const QueueStats &queueStats);
    void sigAllQueuesPeriodicStatsReceived(const QueuePeriodicStatsList &queuePeriodicStatsList);
    void sigQueuePeriodicStatsReceived(const QueuePeriodicStats &queuePeriodicStats);
    void
    sigAllQueueOperatorsPeriodicStatsReceived(const QueueOperatorPeriodicStatsList &queueOperatorPeriodicStatsList);
    void sigQueueOperatorPeriodicStatsReceived(const QueueOperatorPeriodicStats &queueOperatorPeriodicStats);
    void sigQueueEvent(const QueueEvent &queueEvent);
    void sigUpdatedQueueListReceived(const QMap<QString, QString> &queueId2NameMap);
    void sigExtenMobileNumberRcvd(QString mobilenum);
    void sigNewParkCall(QString caller, QString room, QString timeout);
    void sigSipSettingsReceived(const SipConfiguration &sipConfiguration);
    void sigServicesCodesReceived(const ServicesDialCodesMap &servicesCodes);
    void sigInCallServiceStatusReceived(const InCallServiceStatus &inCallServiceStatus);
    void sigCCReportSucceded(const CallCenterReport &report);
    void sigCCReportFailure(const QString &errMsg);
    void sigThreadStarted();
    void phoneEventIncomingCall(QString remoteNum, QString remoteName, QString callId);
    void phoneEventOutgoingCall(QString remoteNum, QString remoteName, QString callId);
    void phoneEventEstablishedCall(QString remoteNum, QString remoteName, QString callId);
    void phoneEventEndedCall(QString remoteNum, QString remoteName, QString callId);
    void phoneEventMissedCall(QString remoteNum, QString remoteName, QString callId);
    void phoneEventHoldCall(QString remoteNum, QString remoteName, QString callId);
    void phoneEventUnholdCall(QString remoteNum, QString remoteName, QString callId);
    void phoneEventDnd(bool on);
    void sigPhoneApiAutorized(bool ok);
    // The answer to sendSms, after the specified signals.
    void sigSmsSent(const QString &recipient);
    void sigSmsSendFailed(const QString &recipient, const QString &reason);
    // A voicemail download that ended without its file (refused, cut, wrong
    // digest). Last, so the signals before it keep their places.
    void sigVoicemailDownloadFailed(const QString &messageId, const QString &messageUuid);
    // The phonebook awaited was longer than the bound on one server message
    // and was dropped; emitted at most once a login.
    void sigPhonebookTooLarge();

protected slots:
    // Library thread only: they do not move themselves there.
    void getCtiConfiguration();
    void onChatConfigReceived(const ChatConfiguration &config);
    // Chat bridge: the engine's events, in the library thread.
    void onChatConnected();
    void onChatDisconnected(QString reason);
    void onChatClientPresenceChanged(LINKORA::ChatPresence presence, QString statusMsg = QString());
    void onChatContactPresenceChanged(QString chatId, LINKORA::ChatPresence presence, QString statusMsg = QString());
    void onChatContactPresenceMapUpdate(PresenceMap presenceMap);
    void onChatMessage(ChatMessage message);
    void onChatHistory(ChatMessageList msgList);
    void onChatContactComposing(QString chatId, QString threadId, bool composingFlag);
    void onChatMessageOffline(QString chatId);
    void onChatMessageDelivered(QString chatId);
    void onChatMessageDisplayed(QString chatId);
    void onChatFtRequest(QString sid, QString from, QString filename, QString mimetype);

    void onThreadStarted();
    // Socket notices of the current attempt.
    void handleConnection();
    void handleServerData();
    void handleServerDisconnection();
    void handleTcpError();
    void handleSslError(const QList<QSslError> &errors);
    // Timer notices.
    void connectionTimedout();
    void sendGuiKeepAlive();
    void getPeriodicData();
    void getPhoneBook();
    void onOutlookPhoneBookUpdated(const PhoneBookList &outlookPb);
    // Framer notice.
    void handleServerMessages();
    // A desk-phone event the server relays.
    void handlePhoneEvent(const QString &xmlMsg);
    bool isValidPhoneKey(QString key);

private slots:
    // Ends of the downloads.
    void onVoicemailDownloadCompleted();
    void onVoicemailDownloadFailed();
    void onRebrandingDownloadCompleted();
    void destroyDownloader();

protected:
    void run() override;

private:
    // Library thread only.
    bool sendRequest(const QString &text, bool flush);
    bool readData();
    bool ackServerMessage(const QString &uuid);
    // An acknowledgement that waited behind signals; not sent when `socket`
    // is no longer the current one.
    void sendQueuedAck(const QString &uuid, const QSslSocket *socket);
    bool acknowledge(const QString &uuid);
    friend class LinkoraSignalQueue;
    // Acknowledgements are collected between these two and written at the
    // end of the outermost pair; begin returns whether it is that one.
    bool beginAckBatch();
    void endAckBatch(bool outermost);
    // Writes the acknowledgements collected so far.
    void writePendingAcks();
    // Writes them and flushes the socket: they leave at once.
    void sendPendingAcks();
    bool onLoginResponse(const QString &message);
    void onAuthTokenReceived(const QString &token, const QDateTime &validuntil);
    void onAuthTokenError(const QString &errorMsg);
    void onVoicemailListReceived(const VoicemailMessageList &list);
    void getExtenList();
    // Replaces the extension list and its numbers together.
    void setExtenList(const BuddyList &list);
    void updateContactsBook();
    // Call tracking, called by the dispatcher with valid events.
    void onIncomingCall(const IncomingCallEvent &event);
    void onAnsweredCall(const AnsweredCallEvent &event);
    void onFinishedCall(const FinishedCallEvent &event);
    void onOriginateCall(const OriginateCallEvent &event);
    void onMissedCall(const MissedCallEvent &event);
    void onColpUpdate(const ColpUpdateEvent &event);
    void onCallLocalInfoUpdate(const CallLocalInfoUpdateEvent &event);
    void onCallTransferCanceled(const TransferCanceledCallEvent &event);
    void onC2cOriginateCall(const C2COriginateEventMsg &message);
    void onC2cFinishedCall(const C2CFinishedEventMsg &message);

    void createFileLogger(Logger *&slot, const QString &filePath, const WriterConfig &config, bool withConsole);
    void initServiceDescriptions();
    // Favourites in the working directory's zcti.ini, library thread only.
    void loadFavoritesFromFile();
    void saveFavoritesToFile() const;
    // The server's API version gate of the queue requests.
    bool serverApiAtLeast52() const;
    void initSslSocket();
    void destroySocket();
    void connectTo(const QString &user,
                   const QString &password,
                   const QString &domain,
                   LINKORA::AppMode mode,
                   const QString &serverIp,
                   quint16 serverPort,
                   bool redirected);
    void applyLoginFeatures(const QStringList &features);
    // The server's API version capped at the newest the client speaks; an
    // unknown one keeps `current`.
    static QString negotiatedApiVersion(const QString &serverVersion, const QString &current);
    void redirectTo(const QString &serverIp, quint16 serverPort);
    void handleApiBanner(const QString &message);
    // The dispatcher's rows (LinkoraInboundRows.h): each returns the UUID to
    // acknowledge, empty for none.
    QString dispatchMessage(InboundRow row, const QString &message, bool &stop);
    template<InboundRow row>
    QString onInbound(const QString &message, bool &stop);
    friend struct LinkoraInbound; // the table of the rows and their handlers
    void feedFramer(const QString &text, bool hasNul);
    // error: a SimpleXmlParser::ParseErrorEnumType
    void handleFramerError(int error);
    void dumpMessage(const char *prefix, const QString &text);
    // A record on the main logger; a no-op while there is none.
    LogRecord log(int priority) const;
    bool inLibraryThread() const;
    // Re-invoke `method` in the library thread. A null `signature` writes
    // no line when Qt refuses the call.
    bool invokeQueued(const char *method,
                      const char *signature,
                      QGenericArgument a0 = QGenericArgument(nullptr),
                      QGenericArgument a1 = QGenericArgument(),
                      QGenericArgument a2 = QGenericArgument(),
                      QGenericArgument a3 = QGenericArgument(),
                      QGenericArgument a4 = QGenericArgument(),
                      QGenericArgument a5 = QGenericArgument());
    bool invokeBlocking(const char *method,
                        QGenericReturnArgument ret,
                        QGenericArgument a0 = QGenericArgument(nullptr),
                        QGenericArgument a1 = QGenericArgument(),
                        QGenericArgument a2 = QGenericArgument());
    bool notSupported(const char *signature);
    // Library thread only: wraps a caller-made body (values escaped by the
    // caller) in the request envelope and sends it.
    bool sendPlainRequest(const QString &body);
    // Call control, library thread only.
    bool
    originateCall(bool toMobile, const QString &number, LINKORA::NumberOutgoingPrefix prefix, const char *signature);
    bool sendHangup(const CallInfo &call, const QString &reason);
    // The first record of a tracked call, or null after logging `notFoundLine`.
    const CallInfo *trackedCall(const QString &uid, const char *signature, const char *notFoundLine);
    // Drops every tracked call: those of a lost session cannot be controlled.
    void clearTrackedCalls();
    // Sends the request; only a sent one gets its line (items after `signature`).
    bool sendLogged(ZXmlMessage &request, const char *signature, const QStringList &items, int priority);
    // Extensions as they are, any other number masked.
    QString loggedNumber(const QString &number) const;
    void setSessionText(QString &member, const QString &value);
    // Ends the download at its first end signal, puts it in line for a
    // token and asks for one.
    void queueDownload(ZctisDownloader *downloader);
    // Requests whose replies can no longer come: the downloads waiting for
    // a token are dropped without a signal.
    void forgetPendingRequests();
    // Ends the SMS request of that envelope UUID; false when none waits.
    bool onSmsReply(const QString &requestUuid, bool accepted, const QString &reason);
    void failPendingSms(const QString &reason);

    // Members, in the order of the library's data model.
    QHash<QString, QHash<QString, CallInfo *>> m_trackedCalls;
    QMap<QString, int> m_callAccountsSeen; // call uid -> accounts that reported it
    QMap<QString, int> m_c2cAccountsSeen; // click-to-call uid -> accounts
    QMap<QString, QString> m_chatThreads; // chat id -> thread id
    QMap<int, QString> m_chatRequests; // chat request id -> extension
    QString m_serverApiVersion;
    QString m_serverMinApiVersion;
    QString m_apiVersion;
    QSslSocket *m_socket = nullptr;
    std::atomic<bool> m_ignoreSslErrors{false};
    Logger *m_logger = nullptr;
    Logger *m_msgLogger = nullptr;
    std::atomic<int> m_appMode{LINKORA::APP_MODE_INVALID};
    QString m_workingDir;
    QTimer *m_keepAliveTimer = nullptr;
    QTimer *m_periodicDataTimer = nullptr;
    QTimer *m_phoneBookTimer = nullptr;
    QTimer *m_keepAliveAckTimer = nullptr;
    QTimer *m_guiKeepAliveTimer = nullptr;
    QString m_username;
    QString m_password;
    QString m_domain;
    QString m_exten; // write with setSessionText: read by other threads
    QString m_firstName;
    QString m_lastName;
    QString m_serverAddress; // write with setSessionText: read by other threads
    quint16 m_serverPort = 0;
    QString m_chatId;
    quint16 m_chatPort = 0;
    IdentityList m_identities;
    SipConfiguration m_sipSettings; // write under m_stateMutex: read by other threads
    std::atomic<int> m_callCenterRole{LINKORA::CC_ROLE_NONE};
    std::atomic<int> m_features{0};
    FavoriteList m_favourites;
    PhoneBookList m_outlookBooks;
    XmppClient *m_xmppClient = nullptr;
    QMap<QString, QString> m_chatIdToExten;
    QMap<QString, QString> m_extenToChatId;
    QMap<QString, QString> m_identityToExten;
    QMap<QString, QStringList> m_extenToIdentities;
    BuddyList m_extenList; // write under m_stateMutex: read by other threads
    // The numbers of m_extenList, looked up for every number a call logs;
    // set with it, under m_stateMutex.
    QSet<QString> m_extenNumbers;
    PhoneBook m_extenPhoneBook;
    PhoneBookList m_phoneBooks;
    PhoneBookList m_contactsBook;
    BuddyStatusMap m_extenStatus;
    LINKORA::PhonebookTypeFlags m_receivedPhoneBookFlags;
    bool m_phoneBookPending = false;
    bool m_phoneBookTooLargeTold = false;
    Persistence *m_persistence = nullptr;
    SimpleXmlParser *m_xmlParser = nullptr;
    ServicesDialCodesMap m_serviceDialCodes; // write under m_stateMutex: read by other threads
    QMap<int, QString> m_serviceDescriptions;
    ClientSocketManager *m_clientSocketManager = nullptr;
    QList<ZctisDownloader *> m_downloaders;
    std::atomic<bool> m_threadStarted{false};
    bool m_hostHasApplication = false;
    std::atomic<int> m_connectionState{Disconnected};
    QDateTime m_lastAuthTime;
    // One login per connection: a banner that comes late must not send a second one.
    bool m_authSent = false;
    QString m_osType;
    QString m_osVersion;
    QString m_swType;
    QString m_swVersion;
    QString m_deviceId;
    bool m_guiKeepAliveEnabled = false;
    int m_chatKeepAliveSecs = 0;

    // Implementation state.
    mutable QMutex m_stateMutex; // guards the texts the getters read
    std::atomic<bool> m_socketConnected{false}; // snapshot for isSocketConnected
    std::atomic<bool> m_moved{false}; // init() has moved the object
    QCoreApplication *m_ownApplication = nullptr;
    QList<Logger *> m_retiredLoggers; // replaced by initLogger/initMsgLogger
    std::unique_ptr<QTextDecoder> m_inboundDecoder; // per socket: keeps split characters
    std::unique_ptr<MessageRedactor> m_inboundRedactor; // per socket: keeps a secret or tag cut between reads
    QByteArray m_requestBytes; // sendRequest's encoding, reused (library thread)
    QByteArray m_readBytes; // readData's bytes, reused while reads are modest (library thread)
    QByteArray m_pendingAcks; // acknowledgements of the messages of the current read
    std::unique_ptr<LinkoraSignalQueue> m_signalQueue; // the signals on their way to the host
    bool m_batchingAcks = false; // a batch is open
    bool m_batchDrainedEarly = false; // the batch's first signals have gone out before its end
    QElapsedTimer m_pendingAcksSince; // when the first of m_pendingAcks was collected
    // The server the host named, to which alone ignoreSslErrors applies;
    // m_redirected: the current attempt goes elsewhere (a redirect target).
    QString m_configuredAddress;
    quint16 m_configuredPort = 0;
    bool m_redirected = false;
    // The domain as the host gave it: the login may fill in a default, which
    // must not make the same data look different.
    QString m_requestedDomain;

    friend class LinkoraTestAccess; // tests only: fills the caches the dispatcher fills
    // Flags of the voicemail list requests not answered yet, oldest first.
    QList<int> m_voicemailListRequests;
    // SMS requests waiting for the server's answer: envelope UUID -> reply timer.
    QMap<QString, QTimer *> m_pendingSms;
    int m_smsReplyTimeoutMs = 15000;
};
