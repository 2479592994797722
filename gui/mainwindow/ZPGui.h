#pragma once

// The main window: one object holds a whole run of the client. Its member
// functions are spread over this folder by concern:
//   ZPGui.cpp           construction, start, quit and restart, destruction, logger, log to support
//   ZPGuiLayout.cpp     the form and its wiring
//   ZPGuiActions.cpp    icons, actions, shortcuts, product name, language, copy-to-call
//   ZPGuiViews.cpp      slim and extended views, optional blocks, tab blinking and navigation
//   ZPGuiTray.cpp       window events, window state, tray icon, title, opacity, background
//   ZPGuiCti.cpp        the CTI session: binding, login, disconnection and reconnection
//   ZPGuiCallEvents.cpp the CTI call events
//   ZPGuiCallProgress.cpp placed, answered and finished calls, the missed-call notice
//   ZPGuiCallRecords.cpp line ids from channels, a line's new local channel or remote party
//   ZPGuiIncomingCalls.cpp ringing calls: the call record, the balloon, the ringing counters
//   ZPGuiAutoActions.cpp the automatic actions of a call
//   ZPGuiBalloons.cpp   opening and forgetting notification balloons
//   ZPGuiApiServer.cpp  the local API server
//   ZPGuiDirectory.cpp  the contact model (built in a worker), searches, caller lookup
//   ZPGuiExtensions.cpp the extension model, lamps, presence and favourites
//   ZPGuiHistory.cpp    the call-history model, its panel and filter window
//   ZPGuiDirectoryMenus.cpp the directory trees' context menus and their actions
//   ZPGuiLines.cpp      the line registry: line pages, line buttons
//   ZPGuiCallCommands.cpp  dialling, dial pad, hang-up, hold, park, record
//   ZPGuiRingingCommands.cpp answer, refuse, ignore and forward of ringing calls
//   ZPGuiTransfers.cpp  blind and attended transfers, fast transfer
//   ZPGuiBooking.cpp    call bookings on busy extensions
//   ZPGuiCopyToCall.cpp copy-to-call, rapid call, drops on the window
//   ZPGuiIdentities.cpp the identity list, the account choice, the user shown
//   ZPGuiDeskPhone.cpp  the desk-phone driver: binding and its call events
//   ZPGuiSoftphone.cpp  the softphone driver, registration, audio devices and volumes
//   ZPGuiSoftphoneCalls.cpp the softphone's call events and SIP errors
//   ZPGuiQueues.cpp     queues, pauses, the queues panel's feed and the supervisor panel
//   ZPGuiServices.cpp   PBX service codes and the service buttons
//   ZPGuiReports.cpp    the contact-centre report
//   ZPGuiChat.cpp       chat, presence and the unread-message marker
//   ZPGuiVoicemail.cpp  the mailbox indicator and the voicemail rows
//   ZPGuiSms.cpp        sending an SMS and its notices
//   ZPGuiUpdates.cpp    update checks and the rebranding package
// Modal questions go through m_prompt and tray messages through m_trayMessages;
// tests replace both. Without a system tray a tray message also shows in the
// window's notice line.

#include "AnsweredCallEvent.h"
#include "BalloonInfo.h"
#include "BuddyStatus.h"
#include "CallCenterReport.h"
#include "CallLocalInfoUpdateEvent.h"
#include "Cdr.h"
#include "CdrModel.h"
#include "ChannelStatus.h"
#include "ChatMessage.h"
#include "ColpUpdateEvent.h"
#include "ContactNumberIndex.h"
#include "ContactsModel.h"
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
#include "PresortedOrder.h"
#include "QueueStatus.h"
#include "ServiceStatus.h"
#include "ServicesDialCodesMap.h"
#include "SipConfiguration.h"
#include "VoicemailMessage.h"
#include "ZctiAction.h"
#include "ZctiCallDetails.h"
#include "ZctiConfig.h"
#include "ZctiExtenDetails.h"
#include "ui_wdgZeltronaPhone.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVector>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QSystemTrayIcon>

#include <deque>
#include <functional>
#include <memory>

class CdrFilterProxyModel;
class ClientApiServer;
class ContactFilterProxyModel;
class CustomTreeView;
class DlgContactEdit;
class DlgRedirect;
class ExtenFavouriteFilterProxyModel;
class ExtenFilterProxyModel;
class Linkora;
class PhoneApi;
class QClipboard;
class QCompleter;
class QMenu;
class QMovie;
class QStandardItem;
class QThread;
class QStandardItemModel;
class QTreeView;
class QAction;
class QSystemTrayIcon;
class QTimer;
class QTranslator;
class QtTextTranslator;
class ZPChatSqlite;
class ZPEngine;
class ZPGuiPrompt;
class ZPGuiTrayMessages;
class ZSettingsDialog;
class ZspMainWidget;
class cdrItemDelegate;
class contactItemDelegate;
class customShortcut;
class extenItemDelegate;
class wdgActiveLine;
class wdgBalloonMessage;
class wdgBookedLine;
class wdgCdrFilter;
class wdgIncomingCallLine;
class wdgOnHoldLine;
class wdgVoicemailLine;
struct ContactDetails;
struct WriterConfig;
template<typename T>
class QFutureWatcher;

class ZPGui : public QMainWindow, private Ui::wdgZeltronaPhone
{
    Q_OBJECT
public:
    ZPGui(const ZctiConfig &config, QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZPGui() override;

    // Event-loop result that makes main build a new main window.
    static constexpr int RestartExitCode = -123456789;

    // Creates the global logger once; uses no member of the window.
    static void initLogger(const QString &appName, const QString &logDir, const WriterConfig *config);

    void saveTablesState();

    // Ends the services that wait while handling events (the phone driver, the CTI
    // session) and cuts the window's timers and deferred calls first, so nothing runs
    // on a released member meanwhile. Runs once the event loop is over, while the
    // window is whole; the destructor runs it too if nobody did.
    void shutdownServices();

    // Tests answer the window's modal questions through their own prompt.
    void setPrompt(std::unique_ptr<ZPGuiPrompt> prompt);
    // Tests read the tray's messages through their own seam.
    void setTrayMessages(std::unique_ptr<ZPGuiTrayMessages> messages);
    // start with its longer steps in turns of the event loop; `started` is
    // called once the window is shown and its connection is scheduled.
    void startInSteps(std::function<void()> started);

    // "%1 Free", "%1 Pro", "%1 Phone" with the long application name; empty for any other mode.
    static QString getGuiModeString(int mode);

signals:
    void sigWindowStateChanged(Qt::WindowStates oldState);
    void sigClosingIncomingLineWidget(qint64 lineId);
    void sigClosingActiveLineWidget(qint64 lineId);
    void sigAboutToExit();
    void sigDisconnected();
    void sigCheckUpdates();
    void sigStartUpgrade();

public slots:
    void start();
    bool quitApplication(bool isRestartRequired = false, bool askToUser = true);
    void sendLogToSupport();

    void onUpdatesAvailable(const QString &version);
    void onNoUpdatesFound();
    void onUpdatesCanceled();
    void onUpdatesError(const QString &message);

    void onWindowStateChanged(Qt::WindowStates oldState);
    void onCopy2CallToggled(bool enabled);
    void onLanguageChangeRequested(int language);
    void onCdrFilterChanged(ZctiConfig::ZCdrFilterFlags flags);
    void onCdrFilterClosed();
    void connectToZ();
    void hangupAllCalls(bool unused);
    void removeAllLines();
    void pauseAllQueues(bool pause, const QString &reason = QString());
    void enableDnd(bool enable);
    void getQueueInfo(QString queueName, QueueStatus &status);

    // Call commands (also reached from the local API server).
    void startCall(QString number, LINKORA::NumberOutgoingPrefix kind = LINKORA::OUTGOING_PREFIX_NONE);
    void hangupActiveCall();
    void triggerRecActiveCall();
    void unattendedTransferCall(const QString &number, qlonglong lineId = -1);
    void attendedTransferCall(const QString &number, qlonglong lineId = -1);
    void getActiveCallInfo(ZctiCallDetails &details);

    // Window, tray and title.
    void updateTrayIcon();
    void updateWindowTitle();
    void trayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void onSystemTrayMessageClicked();
    void moveToTray();
    void backFromTray();
    void onAlwaysOnTopRequested(bool onTop);
    void onTransparencyChangeRequest();
    void openConfigurationPanel();

    // Actions and shortcuts.
    void onShortcutRequested(QString keyText);

    // Views.
    void onSlimModeSelected();
    void onExtendedModeSelected();
    void onShowKeypadTriggered();
    void onShowFuncButtonsTriggered();
    void onShowVolumesTriggered();
    void updateTabAnimIcon();
    void onCurrentTabChanged(int index);
    void changeTab();
    void setFocusOnTable();

    // Call lines, dial pad and the shortcuts' call commands.
    void onLineButtonClicked();
    void onLineStatusChanged();
    void onActiveLineClosing(qlonglong lineId);
    void onNumPadClicked();
    void phoneTxtEnterKeyClicked();
    void clearClicked();
    void digitClicked(QString digit, QString toneName);
    void onShowCompleterRequested();
    void onUTransferShortcut();
    void onUTransferDlgShortcut();
    void onATransferShortcut();
    void onATransferDlgShortcut();
    void requestCancelTransfer();
    void holdActiveCall();
    void retrieveHoldCall();
    bool checkForActiveCalls();
    void onCallDurationRequested(int lineId);
    void onOutgoingPeakLevelRequested(int lineId);
    bool isExtenNum(const QString &number) const;
    void startCallOrTransfer(QString number);
    void startAudioCall(QString number);
    void onActionNumberToneChanged(bool on);
    void answerQExtCall();
    void answerDExtCall();
    void answerLocalCall();
    void answerRetCall();
    void askForHoldCall(qlonglong lineId);
    void onRestartHoldLineRequested(qlonglong lineId);
    void askForParkCall(qlonglong lineId);
    void askForRecordCall(qlonglong lineId);
    void onDisconnectedCall(qlonglong lineId, bool keepActive);
    void requestTransferEstablishedCall(qlonglong lineId);
    void requestUnTransferEstablishedCall(qlonglong lineId);
    void askForUnTransferEstablishedCall(qlonglong lineId);
    void askForTransferEstablishedCall(qlonglong lineId);
    void resetAllTransferFlags();
    void handleFastTransfer();
    void triggerATransfer();
    void cancelCallTranfer(qlonglong lineId, bool retrieve);
    void joinLines(qlonglong first, qlonglong second);
    void bookCall(const QString &number);
    void cancelCallBooking(const QString &number);
    void onLineBookingCanceled();
    // A booked extension that became free (BLF 0) loses its booking, then the user is offered the call.
    void onBookedExtensionStatus(const QString &extension, int blfStatus);
    void onClipboardChanged();
    void startRapidCall();
    void enableSystemShortcuts(bool on);
    void globalCopyForRapidCall();
    void onClipboardInactivity();
    void onDropCallToCallList(QDropEvent *event);
    void onDropCallToContactTable(QDropEvent *event);

    // PBX services and queues.
    void toggleDnd();
    void toggleUfwd();
    void toggleForkMobile();
    void requestVoiceMail();
    void requestConference();
    void onSupervisorPanelTrigger();
    void togglePauseQs(const QString &reason = QString());
    void queueTrigger();
    void onQueuesCountChanged(int count);
    void onQueuePauseStatusUpdateRequest(bool paused, const QStringList &operators, const QString &reason);
    void onSvpThresholdsChanged();
    void createCCReport();
    void onShowQCallsCount();
    void onQueueMemberAdded(const QString &queueId, const QString &account, int penalty);
    void onQueueMemberRemoved(const QString &queueId, const QString &account);
    void onQueuePauseStatusChanged(QString queueId, QString account, QDateTime time, bool paused);
    void onUpdatedQueuesList(const QMap<QString, QString> &queues);
    void onEnqueuedCallsCountChanged(int count);
    void onStatsPeriodChanged(QString from, QString to);
    void onUpdatedQueuePeriodicStats(QString queueId,
                                     int served,
                                     double servedMwt,
                                     double servedMct,
                                     int missed,
                                     double missedMwt);
    void onUpdatedQueueCallsStats(const QString &queueId, int calls, const QDateTime &oldest);
    void onUpdatedOperatorLastCall(const QString &queueId, QDateTime lastServed);
    void onUpdatedOperatorCompletedCalls(const QString &queueId, const QString &account, int served);
    void onResetOperatorStats(const QString &queueId);
    void setPaused(int paused, int total);
    void enableUfwd(bool on);
    void enableForkMobile(bool on);
    void updateUfwdStatus(bool on, const QString &number);
    void updateForkMobileStatus(bool on);
    void onServiceStatusRcvd(const ServiceStatus &status);
    void onCCReportRequested(LINKORA::PeriodType period, QList<int> answered, QList<int> lost, QString fileName);

    // Directory and call history.
    void onUpdateCdrCurrentDate();
    void triggerContactSearch();
    void triggerExtSearch();
    void triggerCdrSearch();
    void updateSearchResults(QString text);
    void updateExtSearchResults(QString text);
    void updateCdrSearchResults(QString text);
    void refreshContactsList();
    void onClickedOnExtenTable(const QModelIndex &index);
    void onDblClickedOnContactsTable(const QModelIndex &index);
    void onDblClickedOnCdrTable(const QModelIndex &index);
    void ext_cxtMenu(const QPoint &pos);
    void cont_cxtMenu(const QPoint &pos);
    void cdr_cxtMenu(const QPoint &pos);
    void onAddNewContactRequested(QString number = QString());
    void onDateFilterChanged();
    void onZctiServicesChanged();
    void onCdrSettingsChanged();
    void onSmsSendRequest();
    void onContactsModelReady();
    void onCdrModelReady();
    void onContactAdded(const PhoneBookEntry &contact);
    void onContactEdited(const PhoneBookEntry &contact);
    void onContactDeleted(const PhoneBookEntry &contact);
    void onExtenNameUpdate(const ZctiExtenDetails &details);
    void onCdrResultCountChanged();
    void on_cdrFilterButton_clicked();
    void callFromCtxMenu();
    void uTransferFromCtxMenu();
    void transferFromCtxMenu();
    void copyNumberFromCtxMenu();
    void addNewContactFromCtxMenu();
    void emailFromCtxMenu();
    void chatFromCtxMenu();
    void pickupFromCtxMenu();
    void onBookingFromCtxMenu();
    void onCancelBookingFromCtxMenu();
    void updateContactFromCtxMenu();
    void deleteContactFromCtxMenu();

    // Chat.
    void setPresence(LINKORA::ChatPresence presence, QString message);
    void sendChatMessage(QString peer, QString resource, QString text);
    void sendChatOpenConversation(QString peer, QString resource);
    void sendChatCloseConversation(QString peer, QString resource);
    void sendChatIsComposing(QString peer, QString resource, bool composing);
    void sendChatMessageDisplayed(QString peer, QString messageId);
    void updateUnreadChatMessageCount(int count);
    bool onHistoryChatMessage(const ChatMessage &message);
    // SMS: the composer's request, and the library's answer.
    void sendSms(QString recipient, QString text);
    void onSmsSent(const QString &recipient);
    void onSmsSendFailed(const QString &recipient, const QString &reason);

    // CTI session.
    void disconnectFromZ();
    void reconnectToZ();
    void refreshPeriodicData();
    void refreshIdentities();
    void connectedToZ(const LoginDetails &details);
    void disconnectedFromZ(QString reason);

    // CTI call events.
    void onCtisIncomingCall(const IncomingCallEvent &event);
    void onCtisOutgoingCall(const OriginateCallEvent &event);
    void onCtisCallEstablished(const AnsweredCallEvent &event);
    void onCtisCallFinished(const FinishedCallEvent &event);
    void onCtisMissedCall(const MissedCallEvent &event);
    void onCtisColpUpdate(const ColpUpdateEvent &event);
    void onCtisCallLocalInfoUpdate(const CallLocalInfoUpdateEvent &event);
    void onChannelStatusRecvd(const ChannelStatus &status);

    // Directory, services and chat data from the CTI session.
    void recvdPhonebook(PhoneBookList phonebooks, LINKORA::PhonebookTypeFlags types);
    void phonebookTooLarge();
    void updateExtenListStatus(const BuddyStatusMap &statuses);
    void updateExtenStatus(const BuddyStatus &status);
    void recvdCdr(const Cdr &cdr);
    void refreshCdr(bool current);
    void recvdParkCallNotify(QString caller, QString room, QString timeout);
    void setServicesCodes(const ServicesDialCodesMap &codes);
    void onSipSettingsReceived(const SipConfiguration &configuration);
    void onExtenMobileNumRcvd(QString number);
    void onServiceStatusListRcvd(const ServiceStatusList &list);
    void onInCallServiceStatusRcvd(const InCallServiceStatus &status);
    void onCCReportSucceded(const CallCenterReport &report);
    void onCCReportFailed(QString error);
    void onChatConnected();
    void onChatDisconnected(QString reason);
    void onChatMessage(const ChatMessage &message);
    void onChatContactComposing(QString exten, QString threadId, bool composing);
    void onChatHistoryReceived(const ChatMessageList &messages);
    void onVoicemailMsgListReceived(const VoicemailMessageList &messages);
    void refreshVoicemailStatus();
    void onIdentitiesReceived(const IdentityList &identities);
    // A missed call of the session: one for an account not known yet waits
    // for the login's identities (ZPGuiIdentities.cpp).
    void onSessionMissedCall(const MissedCallEvent &event);
    void onMailboxStatusChanged(const MailboxStatus &status);
    void onVoicemailDownloadCompleted(const QString &messageId, const QString &messageUuid, const QString &filePath);
    void onVoicemailDownloadFailed(const QString &messageId, const QString &messageUuid);
    void onRebrandingDownloadCompleted(const QString &filePath);
    void refreshRebrandingPackAfterAWhile();
    void onPApiAuthorized(bool authorized);

    // Softphone.
    void onSelectedAccountChanged();
    void onAudioDevicesChange();
    void toggleMuteInputAudio();
    void toggleMuteOutputAudio();
    void setInputAudioValue(int value);
    void setOutputAudioValue(int value);
    void setFocusOnMainNumEdit();
    void setMuteInputAudio(bool isMute);
    void setMuteOutputAudio(bool isMute);
    void onSipAccountRegistered();
    void onSipAccountUnregistered();
    void onSipAccountRegistrationFailed();
    void onSipAccountTlsRegistrationFailed();
    void onSipAccountNotRegistered();
    void onZPengineError(int type, QString text);
    void onZPEngineWarning(QString text);
    // Nothing feeds this one yet: a critical notice with the engine's code.
    void sipEngineErrorMessageReceived(int code);
    void onPlantronicsHeadsetAttached(QString name, QString vendor, QString product);
    void onPlantronicsHeadsetDetached(QString name);
    void onPlantronicsHeadsetMuteInput(bool isMute);

    // Softphone calls.
    void onSipOutgoingCall(int lineId, QString remoteNum);
    void onSipCallEstablished(int lineId);
    void onSipCallFinished(int lineId);
    void onSipCallCanceled(int lineId);
    void onSipIncomingCall(qlonglong lineId, QString remoteNum, QString remoteName);
    void onSipError(int lineId, int errcode, QString msg);
    void onErrorCallTimerElapsed();

    // Desk phone.
    void updatePhoneApi();
    void resetPhoneApi();
    void displayPhoneApiAvailability();
    void onPApiIcomingCall(QString remoteNum, QString remoteName, qlonglong lineId);
    void onPApiCallEstablished(QString remoteNum, QString remoteName, qlonglong lineId);
    void onPApiOutgoingCall(QString remoteNum, QString remoteName, qlonglong lineId);
    void onPApiCallFinished(QString remoteNum, QString remoteName, qlonglong lineId);
    void onPApiMissedCall(QString remoteNum, QString remoteName, qlonglong lineId);
    // Nothing feeds this one yet: a tray warning and a log line with the text.
    void onApiRestErrorReceived(QString text);
    void updateDndStatus(bool on);

    // The drivers' line reports and requests.
    void updateCallDuration(int lineId, int seconds);
    void updateOutgoingPeakLevel(int lineId, int level);
    void onLineOnHoldChanged(qlonglong lineId, bool held);
    void onSipChangeOnHoldStatusFailed(qlonglong lineId);
    void hangupCall(qlonglong lineId);
    void answerIncomingCallRequested(qlonglong lineId);

    // Updates.
    void checkUpdates();
    void startCheckUpdatesTimer();
    void startUpgrade(const QString &newVersion);

    // Notification balloons.
    // keptEnd: the end of the text that stays whole when it must be cut (a caller's number).
    wdgBalloonMessage *
    openBalloon(const QString &text, const Balloon::BalloonInfo &balloonInfo, const QString &keptEnd = QString());
    void onBaloonMsgClosing(Balloon::KeyPair keyPair);
    void hideBaloon(qint64 lineId);

    // Call records and lines.
    void updateLineLocalInfo(qint64 lineId, const QString &localChan);
    void updateLineRemoteInfo(qint64 lineId,
                              const QString &remoteNum,
                              const QString &remoteName,
                              const QString &remoteChan = QString());
    void processIncomingCall(qint64 lineId,
                             QString uid,
                             QString remoteNum,
                             QString remoteName,
                             QString remoteChannel,
                             QString calledNum,
                             QString localChannel,
                             LINKORA::CallAttributeFlags callType,
                             QString queueName = QString(),
                             QString groupName = QString());
    void processOutgoingCall(qint64 lineId,
                             QString uid,
                             QString remoteNumber,
                             QString remoteName,
                             QString calledNum,
                             QString localChannel,
                             int callStatus);
    void processAnsweredCall(qint64 lineId,
                             QString uid,
                             QString caller,
                             QString callee,
                             QString remoteNum,
                             QString remoteName,
                             QString remoteChannel,
                             QString calledNum,
                             QString localChannel,
                             bool isCallee);
    void finalizeCall(qint64 lineId);
    void displayMissedCallNotification();
    void notifyCallToOperator(LINKORA::CallAttributeFlags callType);
    void resetCallNotificationToOperator(LINKORA::CallAttributeFlags callType);
    void triggerAutomaticActions(ZctiAction::ZEvent actionType,
                                 const QString &callerNum,
                                 const QString &callerName,
                                 const QString &uid,
                                 const QString &companyName,
                                 const QString &unitName,
                                 const QString &calledNum,
                                 const QString &queueName = QString(),
                                 const QString &groupName = QString());

    // Commands of a ringing call (its line and its balloon) and of a call offer.
    void answerIncomingCall(qlonglong lineId, QString number);
    void refuseIncomingCall(qlonglong lineId, QString number);
    void ignoreIncomingCall(qlonglong lineId, QString number);
    void transferIncomingCall(qlonglong lineId, QString text, QString number = QString());
    void startInternalCall(QString number);
    void startExternalCall(QString number);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class ZPGuiTest;
    friend class TestZPGuiLayout;
    friend class TestZPGuiCti;
    friend class TestZPGuiCalls;
    friend class TestZPGuiCallEvents;
    friend class TestZPGuiPhones;
    friend class TestZPGuiLines;
    friend class TestZPGuiCommands;
    friend class WindowFixture;
    friend class TestZPGuiQueues;
    friend class TestZPGuiDirectory;
    friend class TestZPGuiChat;
    friend class TestZPGuiVoicemail;
    friend class TestLanguages;
    friend class TestRegistrationNotice;

    // How a caller is shown, looked up and passed to the actions.
    struct CallerView {
        bool knownExten = false;
        QString number;
        QString name;
        QString company;
        QString unit;
    };

    // Mode 2, or mode 1 with a desk-phone driver: line ids come from the phone.
    bool isPhoneDriven() const;
    static qint64 computeLineIdFromChannel(const QString &channel);
    qint64 getLineIdFromLocalChannel(const QString &channel) const;
    qint64 getLineIdFromChannel(const QString &channel) const;
    qint64 findLineIdForChannel(const QString &channel, bool local, bool remote) const;
    QPair<QString, QString> getRemoteNumNameFromLineId(qint64 lineId) const;
    // Closes the widgets and drops the record of a line that another call displaces.
    void discardLine(qint64 lineId);
    QSharedPointer<ContactDetails> resolveContactNumber(const QString &number) const;
    QString resolveQueueName(const QString &queueId) const;
    QStringList getAccountNames() const;
    // Ringing calls: a known extension by attribute and directory, a returning
    // call by its attribute.
    CallerView
    callerView(const QString &remoteNum, const QString &remoteName, LINKORA::CallAttributeFlags callType) const;
    // Answered and ended calls: by directory and by the name's "R:x:" form.
    CallerView callerView(const QString &remoteNum, const QString &remoteName) const;
    CallerView callerView(const QString &remoteNum, const QString &remoteName, bool knownExten, bool returning) const;
    void processIncomingCallForBalloon(qint64 lineId,
                                       const QString &remoteNum,
                                       const QString &remoteName,
                                       LINKORA::CallAttributeFlags callType);
    void displayIncomingCallBalloon(qint64 lineId,
                                    const QString &remoteNum,
                                    const QString &name,
                                    const QString &displayNum,
                                    bool clickToCall,
                                    const QString &infoLabel,
                                    const QString &infoText);
    wdgIncomingCallLine *openIncomingLineWdg(qint64 lineId,
                                             const QString &callId,
                                             const QString &callerName,
                                             const QString &callerNum,
                                             LINKORA::CallAttributeFlags callType,
                                             const QString &remoteChannel,
                                             const QString &localChannel,
                                             const QString &queueName,
                                             const QString &groupName);
    void closeWdgIncomingLine(qint64 lineId);
    wdgActiveLine *openActiveLineWdg(qint64 lineId,
                                     const QString &callId,
                                     const QString &remoteNum,
                                     const QString &remoteName,
                                     int callStatus,
                                     const QString &remoteChannel,
                                     const QString &localChannel,
                                     const QString &queueName,
                                     const QString &groupName);
    void closeWdgActiveLine(qint64 lineId, bool removeActiveWdg);
    void setupActiveLine(wdgActiveLine *line, int index);
    // Removes a page, keeping the shown one unless it was that page; its former index or -1.
    int removeLineWdg(QWidget *page);
    // Removes the page the same way and deletes it later.
    int discardLineWdg(QWidget *page);
    void activateLineWdg(QWidget *page);
    void logOpenedLine(qint64 lineId,
                       const QString &callId,
                       const QString &remoteNum,
                       const QString &localChannel,
                       const QString &remoteChannel,
                       bool extension) const;
    // 0: go on with the new or retrieved call; -1: the user declined.
    int anotherCallAlert(bool askUser, bool includeTransferring);
    void retrieveLine(qint64 lineId);
    // Tells the user that the desk phone could not do what was asked.
    void reportDeskPhoneRefusal(const char *what);
    void resetTransferFlags(qint64 lineId);
    static bool isPhoneNumber(const QString &text);
    // Copies the foreground program's selection; false where the platform cannot.
    bool globalCopy();
    // The start of a transfer: prompted in the number field, or asked in a dialog.
    void requestTransfer(qint64 lineId, bool attended);
    void askForTransfer(qint64 lineId, bool attended);
    // The active line of a transfer that is in progress or in transfer; null, logged, otherwise.
    wdgActiveLine *transferableLine(qint64 lineId, const char *refusal);
    // False when the active line is missing; then a window without lines forgets its transfer.
    bool findLineForTransfer(qint64 lineId);
    bool isZServiceCode(const QString &number) const;
    // Below API 4.5 the server sends no missed-call event: the client makes the notice.
    bool needEmulateMissingNotification() const;
    // The user's own accounts: an empty list passes events without an account,
    // unless strict.
    bool passesAccountTest(const QString &account, bool strict, const char *handler, const char *rejection) const;
    void reloadRebrandedAssets();

    void initZLinkora();
    // True for 4.0.7 and newer.
    static bool checkZeltronaFwVers(QString firmware);
    // What the GUI thread knows of the session, without waiting on the library thread.
    bool isCtiConnected() const;
    void initClientApiServer();
    // Asked by the local API before it answers: why the command cannot run now.
    void checkApiCommand(const QString &command, const QString &argument, QString &refusal);
    void initSupervisorPanel();
    // The panel's first place: on the window's screen, within its free area.
    void placeSupervisorPanel();
    void updateQCallsCount();
    void checkGlobalPauseState();
    void loadZctiAccount();
    // Loads the stored history into the panel off the GUI thread; the count
    // and the newest time come with the panel's end of the load.
    void getChatHistoryDB();
    void onChatDbRead();
    // Live chat messages wait while the stored history or the archive's answer
    // is on its way, and follow them; the wait is bounded.
    void holdChatMessages();
    void releaseChatMessages();
    void takeChatMessage(const ChatMessage &message);
    void noteNewestChatTime(const QDateTime &time);
    bool isChatStoreLoading() const;
    static QDateTime chatEpochTime();
    void flushChatMessages();
    void noticeChatSlice();
    void onChatHistoryLoaded(int accepted, const QDateTime &newest);
    void getChatHistoryCTI(int storedCount);
    bool openChatSession(const QString &exten, bool raise);
    bool addChatMessage(const ChatMessage &message, const QDateTime &time);
    // The stored messages, read at once; empty without a store.
    ChatMessageList getDBChat();
    void updateDisplayedPresence(LINKORA::ChatPresence presence, QString text);
    void recvdMailBoxStatus(bool waiting, int newCount, int oldCount);
    void clearVoiceMailMap(const QList<VoicemailMessage> &messages);
    void setupGuiLayout();
    // setupGuiLayout's three parts: the form; the controls' start states, icons,
    // actions, tray and shortcuts; the view and the wiring.
    void setupGuiForm();
    void setupGuiControls();
    void setupGuiWiring();
    // start's steps before the form and after it.
    bool startSession();
    void finishStart();
    void createIcons();
    void createActions();
    void createTrayIcon();
    void createShortcuts();
    void updateStrings();
    void setIcon(const QIcon &icon, bool withBadge);
    void updateTrayIconToolTip();
    void setTransparency(double opacity);
    void reloadBackgroundImage();
    void resizeBackgroundImage();
    void updateKeypadVisibility();
    // The window within the free area of its screen: no larger, its least
    // size no larger, and placed inside it (its frame and menu bar too).
    void fitToScreen();
    QRect screenArea() const;
    QSize screenRoom() const;
    void giveWayTo(const QSize &room);
    void updateVolumesVisibility();
    void updateCdrIcon();
    // While the notification bit is set and another tab is current, the tab alternates its icon.
    void blinkTabIcon(QWidget *page, int flag, bool &phase, const QIcon &normal, const char *notice);
    void updateChatIcon();
    void updateLinesButtonStatus();
    void resetServiceButtons(bool keepForward);
    // A connection by signature whose failure is logged rather than lost.
    static bool wire(const QObject *sender,
                     const char *signal,
                     const QObject *receiver,
                     const char *method,
                     Qt::ConnectionType type = Qt::AutoConnection);
    // A tray message titled with the long application name; a chat notice names its sender,
    // whose conversation a click on it opens.
    void showTrayMessage(const QString &text,
                         QSystemTrayIcon::MessageIcon kind,
                         int milliseconds,
                         const QString &chatSender = QString());
    // The notice line above the status line, for desktops without a tray.
    void showWindowNotice(const QString &text, int milliseconds);
    // The notice of a failed registration: a TAL::RegistrationFailureCause and TlsFailureReason.
    QString registrationFailureText(int code, int cause, int tlsReason) const;
    // A loaded picture of the icon set, by resource path.
    QIcon icon(const char *path) const;
    void setupUpdates();
    void prepareBackgroundImage();
    // The chat history store, once per window, from the turn that starts the connection.
    void openChatStore();
    // The softphone driver: made, updated in place or replaced for the identity.
    void initOrUpdatePhoneEngine(const IdentityEntry &identity, QString registrar);
    void releasePhoneEngine();
    void applyAudioValue(bool input, int value);
    void applyMute(bool input, bool isMute);
    QString softphoneUserName() const;
    // Mode 2 with a driver; logs the refusal otherwise.
    bool acceptsSipEvent() const;
    // Logs the desk-phone event; true in mode 1 with a driver.
    bool acceptsPApiEvent(const char *signature,
                          const char *event,
                          const QString &remoteNum,
                          const QString &remoteName,
                          qint64 lineId,
                          bool withName) const;
    // Vendor recognition, the authorisation probe, the driver.
    void updatePhoneInfo(QString useragent, QString phoneName, QString phoneIP);
    // A call seen from the phone only: parked under its number until the CTI event comes.
    static void parkPending(QMap<QString, ZctiCallDetails *> &map,
                            const QString &remoteNum,
                            const QString &remoteName,
                            qint64 lineId);
    // The processors on a parked record's copy (the processor drops the record).
    void processParkedIncoming(const ZctiCallDetails parked);
    void processParkedOutgoing(const ZctiCallDetails parked);
    void processParkedAnswered(const ZctiCallDetails parked, bool isCallee);
    // A phone's report of a call: it completes the record the CTI event parked, or
    // parks its own. The ringing one is true when it completed a record; the
    // other two open the line at once when they park.
    bool mergePhoneIncoming(qint64 lineId, const QString &remoteNum, const QString &remoteName);
    void mergePhoneAnswered(qint64 lineId, const QString &remoteNum, const QString &remoteName);
    void mergePhoneOutgoing(qint64 lineId, const QString &remoteNum, const QString &remoteName);
    // The first parked record of the line in each pending map goes.
    void dropPendingLineRecords(qint64 lineId);
    // A ringing call that ended unanswered: its parked record, ringing line and call record go.
    void endUnansweredLine(qint64 lineId);
    // Directory: contacts, extensions, call history and their context menus
    // (ZPGuiDirectory.cpp, ZPGuiExtensions.cpp, ZPGuiHistory.cpp, ZPGuiDirectoryMenus.cpp).
    // The model makers run in worker threads too.
    static ContactsModel *initContactsBookModel();
    static QStandardItemModel *initExtenModel();
    static CdrModel *initCdrModel();
    struct CdrBuild;
    static CdrModel *buildCdrModel(const CdrBuild &in);
    // Runs in a worker; the finished model is handed to `owner`.
    static ContactsModel *buildContactsModel(PhoneBookList phonebooks, PresortedOrder::Sorting sorting, QThread *owner);
    // Empties the contacts, extensions and call history (at disconnection).
    void clearDirectoryModels();
    // Waits for the pending model builds and deletes their models (at destruction).
    void dropPendingModelBuilds();
    void initContactTables(CustomTreeView *view, bool restoreHeaders);
    void initExtensionsTables(CustomTreeView *view, bool restoreHeaders);
    void initCdrTables(CustomTreeView *view, bool restoreHeaders);
    void performDefaultDblClickOnTableRowAction(const QString &value, int kind);
    // Opens a mail to an address only when it is a plain address.
    void openMailTo(const QString &address);
    void recvdExtenList(const PhoneBookList &phonebooks);
    // A long extension list is applied in slices of a few milliseconds from the
    // event loop; the model is swapped in whole at the end.
    struct ExtenListBuild;
    void addExtenListEntry(ExtenListBuild &build, const PhoneBook &book, const PhoneBookEntry &entry);
    void continueExtenListBuild();
    void finishExtenListBuild();
    // Drops a list being applied and the work waiting for it (disconnection, teardown).
    void cancelExtenListBuild();
    // Work that reads the extension records waits while a list is being applied,
    // then runs in arrival order; false when it may run now.
    bool deferUntilExtenListApplied(std::function<void()> work);
    void runNextAfterExtenList();
    void refreshExtenStatus(const BuddyStatus &status, bool &ringingChanged);
    void updateRingingStatus();
    void onExtenPresenceUpdate(const BuddyStatus &status);
    QStandardItem *findExtenRow(const QString &exten) const;
    struct CtxMenuAction {
        QAction *action = nullptr;
        bool enabled = true;
        bool shown = true;
    };
    using CtxMenuActionList = QList<CtxMenuAction>;
    void populateContextualMenuForContactEntry(CtxMenuActionList &list,
                                               QTreeView *view,
                                               const ContactEntry &entry,
                                               const QString &currentRemoteNumber);
    QMenu *
    createContextualMenuForContactEntry(QTreeView *view, const ContactEntry &entry, const QString &currentRemoteNumber);
    QMenu *createContextualMenuForContact(QTreeView *view,
                                          const PhoneBookEntry &contact,
                                          bool editable,
                                          LINKORA::BlfStatus status,
                                          const QString &currentRemoteNumber);
    QMenu *buildContextMenu(QTreeView *view, CtxMenuActionList &list);
    CtxMenuAction menuAction(QTreeView *view,
                             const QString &text,
                             const QString &data,
                             const char *iconPath,
                             const char *slot,
                             bool shown = true,
                             bool enabled = true);
    QString currentRemoteNumber() const;
    bool transferPossible();
    bool softphoneReady() const;
    // Runs a built menu modally at the position; tests set m_execMenu instead.
    void showContextMenu(QMenu *menu, const QPoint &globalPos);
    std::function<void(QMenu *, const QPoint &)> m_execMenu;

    std::unique_ptr<ZPGuiPrompt> m_prompt;
    std::unique_ptr<ZPGuiTrayMessages> m_trayMessages;
    QLabel *m_noticeLabel = nullptr;
    QTimer *m_noticeTimer = nullptr;
    // Context of the window's deferred calls: deleted by shutdownServices, and they with it.
    std::unique_ptr<QObject> m_deferredCalls;
    bool m_servicesDown = false;
    // Runs work in this thread after ms, unless the window shuts down first.
    void defer(int ms, std::function<void()> work);
    // The members that hold the window's timers.
    QVector<QTimer **> ownTimers();

    // Owned objects and services.
    ZSettingsDialog *m_settingsDialog = nullptr;
    Linkora *m_zctic = nullptr;
    ZPEngine *m_zpEngine = nullptr;
    PhoneApi *m_phoneApi = nullptr;
    ClientApiServer *m_apiServer = nullptr;
    ZspMainWidget *m_supervisorPanel = nullptr;
    ZPChatSqlite *m_chatStore = nullptr;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QTranslator *m_translator = nullptr;
    // Qt's own texts, for Italian too.
    QtTextTranslator *m_qtTranslator = nullptr;
    QClipboard *m_clipboard = nullptr;
    QCompleter *m_numberCompleter = nullptr;
    QMovie *m_loaderMovie = nullptr;
    wdgCdrFilter *m_cdrFilterWidget = nullptr;
    DlgRedirect *m_redirectDialog = nullptr;
    DlgContactEdit *m_contactEditDialog = nullptr;
    QMenu *m_cdrContextMenu = nullptr;
    QMenu *m_extenContextMenu = nullptr;
    QMenu *m_contactContextMenu = nullptr;
    QFutureWatcher<ContactsModel *> *m_contactsModelWatcher = nullptr;
    // The phonebooks of the last contacts model build: the same books again
    // (another list's reply re-publishes them) build nothing.
    PhoneBookList m_contactsBuiltFrom;
    // The call-history build whose model is shown when it ends; older ones are dropped.
    QFutureWatcher<CdrModel *> *m_cdrModelWatcher = nullptr;
    // The contact model's numbers, case-folded, to the first top-level row holding them.
    ContactNumberIndex m_contactNumberIndex;

    // Models and views.
    ContactsModel *m_contactsModel = nullptr;
    QStandardItemModel *m_extenModel = nullptr;
    CdrModel *m_cdrModel = nullptr;
    ContactFilterProxyModel *m_contactsProxy = nullptr;
    ExtenFilterProxyModel *m_extenProxy = nullptr;
    ExtenFavouriteFilterProxyModel *m_favouritesProxy = nullptr;
    CdrFilterProxyModel *m_cdrProxy = nullptr;
    contactItemDelegate *m_contactDelegate = nullptr;
    extenItemDelegate *m_extenDelegate = nullptr;
    extenItemDelegate *m_favouritesDelegate = nullptr;
    cdrItemDelegate *m_cdrDelegate = nullptr;
    int m_tableRowHeight = 0;

    // Timers, made by the constructor without parent.
    QTimer *m_periodicDataTimer = nullptr;
    QTimer *m_identitiesTimer = nullptr;
    QTimer *m_contactsTimer = nullptr;
    QTimer *m_reconnectTimer = nullptr;
    QTimer *m_contactSearchTimer = nullptr;
    QTimer *m_extSearchTimer = nullptr;
    QTimer *m_cdrSearchTimer = nullptr;
    QTimer *m_cdrDateTimer = nullptr;
    QTimer *m_checkUpdatesTimer = nullptr;
    QTimer *m_tabAnimTimer = nullptr;
    QTimer *m_clipboardInactivityTimer = nullptr;

    // Call lines and call records; the maps own their values.
    QMap<qint64, wdgActiveLine *> activeLinesMap;
    QMap<qint64, wdgOnHoldLine *> onHoldLinesMap;
    QMap<qint64, wdgIncomingCallLine *> incomingLinesMap;
    QMap<QString, wdgBookedLine *> bookedCallsMap;
    QMap<Balloon::KeyPair, wdgBalloonMessage *> balloonsMap;
    // Balloons in the order they opened: the oldest gives way when the screen is full.
    QList<wdgBalloonMessage *> m_balloonOrder;
    // Sets a property a style sheet selects on and styles that widget again, when it changed.
    static void setStyleProperty(QWidget *widget, const char *name, const QString &value);
    void chainLineButtons(QWidget *line);
    void addMenuMnemonics();
    // The session's call events in the order they came, handled at once while
    // this turn of the event loop has time left, queued for the next turns
    // otherwise; true when the event was taken (handled or queued), false for
    // the queued event itself. The queue ends with the session's lines.
    bool deferCallEvent(std::function<void()> work);
    // Within a call event of a burst: the rest of its work (a balloon) goes
    // first to the next turn; false when it is to be done now.
    bool deferPartOfCallEvent(std::function<void()> work);
    void runCallEvent(const std::function<void()> &work);
    void armCallTurn();
    void onCallTurn();
    void dropCallEvents();
    std::deque<std::function<void()>> m_callEvents;
    QElapsedTimer m_callSlice;
    QPointer<QTimer> m_callTurn;
    bool m_inCallEvent = false;
    QMap<qint64, ZctiCallDetails *> callDetailsMap;
    QMap<QString, ZctiCallDetails *> pendingIncomingCallsMap;
    QMap<QString, ZctiCallDetails *> pendingAnsweredCallsMap;
    QMap<QString, ZctiCallDetails *> pendingOutgoingCallsMap;
    QList<qint64> onHoldLinesOrder;
    qint64 m_currentCallLine = -1;
    qint64 m_utransferline = -1;
    qint64 m_atransferline = -1;
    qint64 m_lineToTransferTo = -1;
    QString m_transferTargetNumber;
    int m_ringingReturnCalls = 0;
    int m_ringingQueueCalls = 0;
    int m_ringingExternalCalls = 0;
    int m_ringingLocalCalls = 0;

    // Other maps and lists.
    QMap<QString, customShortcut *> m_shortcutsMap;
    QMap<int, QString> m_servicesCodes;
    QMap<QString, ZctiExtenDetails> extenDetailsMap;
    // Row of each extension in extenModel (the first that carries it), so statuses need no search.
    QHash<QString, int> m_extenRows;
    ExtenListBuild *m_extenListBuild = nullptr;
    QTimer *m_extenListTimer = nullptr;
    QVector<std::function<void()>> m_afterExtenList;
    bool m_runningAfterExtenList = false;
    QMap<QString, VoicemailMessage> voiceMailMap;
    QMap<QString, QString> queuesMap;
    ChatMessageList m_dbChatMessages;
    QMap<QString, wdgVoicemailLine *> voicemailRows;

    // Session and mode state.
    int m_appMode = 0;
    bool m_loggedIn = false;
    bool m_connecting = false;
    bool m_restartRequested = false;
    bool m_accountPromptSuppressed = false;
    bool m_handlingIdentities = false;
    // Since the last login: whether its identities came, and the missed
    // calls that wait for them (ZPGuiIdentities.cpp).
    bool m_identitiesSinceLogin = false;
    QList<MissedCallEvent> m_missedCallsWaiting;
    bool m_sipRegistered = false;
    // The failure of the softphone's registration is told once until it is registered again.
    bool m_registrationFailureTold = false;
    QString m_registrationNotice;
    int m_serverFeatures = 0;
    int m_ccRole = 0;
    QString m_userFirstName;
    QString m_userLastName;
    QString m_userDomain;
    QString m_serverApiVersion;
    bool m_chatConnected = false;
    QDateTime m_chatHistorySince;
    QFutureWatcher<bool> *m_chatDbWatcher = nullptr;
    // The server's archive is asked once the stored history is shown.
    bool m_chatAskServer = false;
    int m_chatDbCount = 0;
    // The chat's history hold and what it keeps; the archive's answer is awaited;
    // the panel shows the stored history (kept over a chat reconnection).
    static constexpr int chatHoldMaxMs = 20000;
    bool m_chatHolding = false;
    QList<ChatMessage> m_chatHeld;
    QTimer *m_chatHoldTimer = nullptr;
    bool m_chatArchivePending = false;
    bool m_chatStoredShown = false;
    // A failed TLS handshake with the chat server is logged once per outage, not at each retry.
    bool m_chatTlsFailureLogged = false;
    // The chat sound's quiet time per conversation: a burst plays it once.
    static constexpr int chatSoundGapMs = 1000;
    QHash<QString, QElapsedTimer> m_chatSoundQuiet;
    // The notices and the alert a slice of the inbox has due: conversations in
    // the order their newest message came, with that message's text.
    QStringList m_chatNotices;
    QHash<QString, QString> m_chatNoticeText;
    bool m_chatAlertDue = false;
    // Notices and the alert of a burst: at most one round a second, the last
    // with the newest messages once the burst is over.
    static constexpr int chatNoticeGapMs = 1000;
    QElapsedTimer m_chatNoticeLast;
    QTimer *m_chatNoticeTimer = nullptr;
    bool m_dndActive = false;
    bool m_ufwdActive = false;
    bool m_forkMobileEnabled = false;
    bool m_forkMobileAvailable = false;
    QString m_forkMobileNumber;
    bool m_someQueuesPaused = false;
    bool m_allQueuesPaused = false;
    int m_pausedQueuesCount = 0;
    QString m_phoneDeviceName;
    QString m_phoneDeviceIp;
    int m_phoneDeviceVendor = 0;
    bool m_phoneApiAuthorized = false;
    bool m_phoneFwWarningShown = false;
    bool m_rapidCallArmed = false;
    QString m_ccReportFilePath;
    // Queue id to (account to paused): the user's own memberships.
    QMap<QString, QMap<QString, bool>> m_queueMemberships;
    // Memberships a pause toggle is still expected to change.
    int m_pendingPauseChanges = 0;

    // View state.
    bool m_extendedMode = true;
    bool m_slimMode = false;
    bool m_keypadVisible = true;
    bool m_funcButtonsVisible = true;
    bool m_volumesVisible = false;
    bool m_qCallsCountVisible = false;
    int m_normalWidth = 0;
    int m_normalHeight = 0;
    bool m_wasMaximized = false;
    int m_inputVolume = 50;
    int m_outputVolume = 50;
    bool m_inputMuted = false;
    bool m_outputMuted = false;
    int m_notificationFlags = 0;
    bool m_cdrTabBlink = false;
    bool m_chatTabBlink = false;
    QString m_guiModeString;
    QPixmap m_backgroundPixmap;
    // The background picture's stored size and the picture fitted to the desktop,
    // read on a worker from the constructor until the form takes it.
    QFuture<QPair<QSize, QImage>> m_backgroundLoad;
    // While the form is built: the window is resized several times before
    // its first frame, and the background is fitted once, to the last size.
    bool m_backgroundFitDeferred = false;
    QIcon m_currentIcon;
    // The pictures of createIcons's set decoded so far, by resource path (each
    // on its first use), and the three tabs as the form made them.
    mutable QMap<QString, QIcon> m_icons;
    QString m_lastTrayChatSender;
    QIcon m_queueTabIcon;
    QIcon m_chatTabIcon;
    QIcon m_cdrTabIcon;
    QString m_queueTabText;
    QString m_chatTabText;
    QString m_cdrTabText;

    // Actions.
    QAction *m_connectAction = nullptr;
    QAction *m_disconnectAction = nullptr;
    QAction *m_minimizeAction = nullptr;
    QAction *m_restoreAction = nullptr;
    QAction *m_settingsAction = nullptr;
    QAction *m_sendLogAction = nullptr;
    QAction *m_quitAction = nullptr;
    QAction *m_createReportAction = nullptr;
    QAction *m_pauseAllAction = nullptr;
};
