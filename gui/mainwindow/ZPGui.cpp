/*
 * Builds the main window in stages and takes it down again. The constructor makes what needs no
 * form: timers, TLS defaults, logger, settings dialog. start or startInSteps then creates the
 * session, the form, the models and their proxies, shows the window and schedules the connection.
 * quitApplication saves the settings, ends the session and leaves the event loop; shutdownServices
 * and the destructor release what remains. The release helpers null the pointers they free, so
 * these paths can overlap without freeing an object twice.
 */
#include "ZPGui.h"

#include "CdrFilterProxyModel.h"
#include "ClientApiServer.h"
#include "ContactFilterProxyModel.h"
#include "DlgContactEdit.h"
#include "DlgRedirect.h"
#include "ExtenFavouriteFilterProxyModel.h"
#include "ExtenFilterProxyModel.h"
#include "Linkora.h"
#include "PhoneApi.h"
#include "QtTextTranslator.h"
#include "Tracewell.h"
#include "ZPChatSqlite.h"
#include "ZPEngine.h"
#include "ZPGuiPrompt.h"
#include "ZPGuiTexts.h"
#include "ZPGuiTrayMessages.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "ZspMainWidget.h"
#include "cdrItemDelegate.h"
#include "cocoaWrapper.h"
#include "contactItemDelegate.h"
#include "customShortcut.h"
#include "extenItemDelegate.h"
#include "wdgActiveLine.h"
#include "wdgBalloonMessage.h"
#include "wdgBookedLine.h"
#include "wdgCdrFilter.h"
#include "wdgIncomingCallLine.h"
#include "wdgOnHoldLine.h"

#include <QtCore/QDebug>
#include <QtCore/QFutureWatcher>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegExp>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QtCore/QVector>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QMovie>
#include <QtGui/QStandardItemModel>
#include <QtNetwork/QSslConfiguration>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QSystemTrayIcon>

#include <cstdlib>

using namespace ZPGuiTexts;

namespace
{
// Cuts the object's signals first, because it lives on until the event loop handles the deferred
// deletion. Taking the pointer by reference nulls the member itself, which makes a second call do
// nothing.
template<typename T>
void release(T *&object)
{
    if (!object)
        return;
    object->disconnect();
    object->deleteLater();
    object = nullptr;
}

// Services that other programs or the PBX can see.
template<typename T>
void closeAndRelease(T *&object)
{
    if (!object)
        return;
    // Disconnected before closing, so that whatever close() emits no longer reaches the window.
    object->disconnect();
    object->close();
    release(object);
}

void hideAndRelease(QSystemTrayIcon *&tray)
{
    if (!tray)
        return;
    // Hidden at once; the icon would otherwise stay in the tray until the deferred deletion runs.
    tray->hide();
    release(tray);
}

void stopAndRelease(QTimer *&timer)
{
    if (!timer)
        return;
    timer->stop();
    release(timer);
}

// Deletes the values immediately, not deferred, and empties the map so that no dangling pointer
// stays in it.
template<typename Map>
void deleteValues(Map &map)
{
    qDeleteAll(map);
    map.clear();
}

// Logs out and ends the library thread. A deferred deletion would never run
// in the finished thread the object belongs to, so it is deleted here.
void releaseSession(Linkora *&session)
{
    if (!session)
        return;
    session->disconnect();
    session->logout();
    // When shutdown() returns false, the deletion is left to the event loop of the thread the
    // object belongs to.
    if (session->shutdown())
        delete session;
    else
        session->deleteLater();
    session = nullptr;
}

// The text is read as a regular expression, not literally: "12.4" also finds 1234. An empty text
// matches anything.
QRegExp searchFilter(const QString &text)
{
    return QRegExp(text, Qt::CaseInsensitive, QRegExp::RegExp);
}
} // namespace

ZPGui::ZPGui(const ZctiConfig &config, QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    // Value-initialised: the form's pointers stay null until setupGuiLayout builds it.
    , Ui::wdgZeltronaPhone()
    , m_prompt(std::make_unique<ZPGuiPrompt>())
    , m_trayMessages(std::make_unique<ZPGuiTrayMessages>())
    , m_deferredCalls(std::make_unique<QObject>())
{
    if (ZSETTINGS::getFontSizeIncrement() > 0)
        setProperty("incrsize", ZSETTINGS::getFontSizeIncrement());
    // Before any child widget: set later, the flags restyle every widget
    // below the window (the settings dialog's and the form's) once more.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // A seed of its own per run, or every client would draw the same reconnect and update jitter.
    std::srand(QRandomGenerator::global()->generate());

    // Added to the system's CAs before any TLS socket exists.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // FixedString takes the resource path as it stands, without wildcard matching.
    for (const char *ca : {rootCaResource, intermediateCaResource})
        tls.addCaCertificates(QString::fromUtf8(ca), QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
    QSslConfiguration::setDefaultConfiguration(tls);

    m_guiModeString = ZSETTINGS::getLongApplicationName();
    m_clipboard = QApplication::clipboard();
    m_translator = new QTranslator(this);
    m_qtTranslator = new QtTextTranslator(this);
    m_numberCompleter = new QCompleter(this);

    // Created without a parent, so the window's base class does not delete them; the destructor
    // goes through the same list to do it.
    for (QTimer **timer : ownTimers())
        *timer = new QTimer();
    m_reconnectTimer->setSingleShot(true);
    m_cdrDateTimer->setSingleShot(true);
    m_checkUpdatesTimer->setSingleShot(true);
    m_tabAnimTimer->setInterval(750);
    m_tabAnimTimer->setSingleShot(false);
    // Made with the window, but nothing starts it yet.
    m_clipboardInactivityTimer->setSingleShot(true);
    m_clipboardInactivityTimer->setInterval(1500);
    connect(m_clipboardInactivityTimer, &QTimer::timeout, this, &ZPGui::onClipboardInactivity);

    m_loaderMovie = new QMovie(QString::fromUtf8(loaderMovie), QByteArray());
    // Decoded while the rest of the window is built.
    prepareBackgroundImage();

    // Queued signals store their arguments by registered type name; without this a QVector<int>
    // could not travel in one.
    qRegisterMetaType<QVector<int>>("QVector<int>");
    connect(this, SIGNAL(sigWindowStateChanged(Qt::WindowStates)), this, SLOT(onWindowStateChanged(Qt::WindowStates)));

    // The null configuration selects the limits built into initLogger.
    initLogger(ZSETTINGS::getShortApplicationName(), ZSETTINGS::getSettingsDirPath(), nullptr);

    m_settingsDialog = new ZSettingsDialog(config, this);
    // Quitting thus dismisses the settings dialog if it is still open.
    connect(this, SIGNAL(sigAboutToExit()), m_settingsDialog, SLOT(reject()));
    connect(m_settingsDialog,
            SIGNAL(sigCopy2CallToggled(bool)),
            this,
            SLOT(onCopy2CallToggled(bool)),
            Qt::UniqueConnection);

    cocoaWrapper os;
    const bool micGranted = os.isMicrophoneAccessGranted();
    qDebug().noquote() << QString::fromLatin1(logMicGranted) + QString::fromLatin1(micGranted ? logTrue : logFalse);
    if (!micGranted)
        os.requestMicrophoneAccess();
}

// Takes ownership and destroys the previous prompt. The new one must not be null, as
// quitApplication uses it untested.
void ZPGui::setPrompt(std::unique_ptr<ZPGuiPrompt> prompt)
{
    m_prompt = std::move(prompt);
}

void ZPGui::setTrayMessages(std::unique_ptr<ZPGuiTrayMessages> messages)
{
    m_trayMessages = std::move(messages);
}

// The first call wins: while a logger exists, later calls return at once whatever their arguments.
// The destructor sets the pointer back to null.
void ZPGui::initLogger(const QString &appName, const QString &logDir, const WriterConfig *config)
{
    if (logger)
        return;
    static const WriterConfig defaults = [] {
        WriterConfig c;
        c.maxRecordSize = 100000;
        c.retryOpenSecs = 2;
        c.maxFileSize = 10;
        c.maxFileCount = 3;
        return c;
    }();
    Tracewell *tracewell = Tracewell::instance(appName);
    tracewell->setEnclosingCharacters(QLatin1Char('['), QLatin1Char(']'));
    tracewell->setSpacingCharacter(QLatin1Char(' '));
    tracewell->setTimeStampFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    logger = tracewell->createFileLogger(QString::fromLatin1(loggerModule),
                                         logDir + QString::fromLatin1(logFileName),
                                         config ? *config : defaults,
                                         Tracewell::FAIL_ON_ERROR);
    // On failure the pointer stays null, which users of the logger test for, and the program runs
    // on without a log file; the pending settings records are not flushed.
    if (!logger) {
        qCritical() << logLoggerFailed;
        return;
    }
    logger->setModuleName(QString::fromLatin1(loggerModule));
    logger->setVerbosityAcceptedLevel(TRWL::PRIO_DETAIL);
    *logger << TRWL::PRIO_INFO << sigInitLogger << logStarting << ZSETTINGS::getLongApplicationName() << logVersion
            << ZSETTINGS::getApplicationVersion() << logLoggerInit << TRWL::endl;
    // Settings records made before this log existed.
    ZSettingsDialog::flushPendingLog();
}

// Runs the steps in one go, so the event loop gets no turn before the window is shown. When
// startSession returns false it stops there, before the form is built.
void ZPGui::start()
{
    if (!startSession())
        return;
    setupGuiLayout();
    finishStart();
}

// Each step schedules the next, so input, painting and timers get their turn in between. The
// session is made at once, before the first delay. The steps hang on m_deferredCalls: if
// shutdownServices runs midway, the remaining ones are dropped and `started` is not called. It is
// not called either when startSession returns false.
void ZPGui::startInSteps(std::function<void()> started)
{
    // A timer per step, not a posted call (what a zero delay makes): posted
    // calls run one after another before any due timer, so the thread's
    // other timers would wait for all the steps.
    constexpr int stepDelayMs = 1;
    if (!startSession())
        return;
    defer(stepDelayMs, [this, started] {
        setupGuiForm();
        defer(stepDelayMs, [this, started] {
            setupGuiControls();
            defer(stepDelayMs, [this, started] {
                // The style sheets' work for every widget, which the first show would do.
                ensurePolished();
                defer(stepDelayMs, [this, started] {
                    setupGuiWiring();
                    finishStart();
                    if (started)
                        started();
                });
            });
        });
    });
}

// True only when both the library session and the settings dialog exist; on false the start goes
// no further. The stored language is applied before the dialog's init() and before the form is
// built.
bool ZPGui::startSession()
{
    initZLinkora();
    if (m_settingsDialog)
        onLanguageChangeRequested(m_settingsDialog->getLanguageId());
    if (m_settingsDialog)
        m_settingsDialog->init();
    return m_zctic && m_settingsDialog;
}

// Needs the complete form, because it reads the search fields and date pickers and fills the
// trees. Each tree shows a proxy over its model, so filtering hides rows without changing the
// data.
void ZPGui::finishStart()
{
    m_contactsModel = initContactsBookModel();
    m_extenModel = initExtenModel();
    m_cdrModel = initCdrModel();

    m_contactsProxy = new ContactFilterProxyModel(nullptr);
    m_contactsProxy->setSourceModel(m_contactsModel);
    // Starts from the text already in the field, so the filter and the field agree from the
    // beginning.
    m_contactsProxy->setFilterRegExp(searchFilter(txtContactsSearch->text()));
    tvContacts->setModel(m_contactsProxy);
    // Comes after setModel, since a header has no columns to arrange until its view has a model.
    initContactTables(tvContacts, true);

    m_extenProxy = new ExtenFilterProxyModel(nullptr);
    m_extenProxy->setSourceModel(m_extenModel);
    m_extenProxy->setFilterRegExp(searchFilter(txtExtSearch->text()));
    tvExtensions->setModel(m_extenProxy);
    initExtensionsTables(tvExtensions, true);

    m_favouritesProxy = new ExtenFavouriteFilterProxyModel(nullptr);
    // This tree and the extensions tree draw on the same model, so a change to a row reaches both
    // and nothing has to be kept in step.
    m_favouritesProxy->setSourceModel(m_extenModel);
    m_favouritesProxy->setFilterFixedString(QStringLiteral("F"));
    tvFavourites->setModel(m_favouritesProxy);
    initExtensionsTables(tvFavourites, true);

    m_cdrProxy = new CdrFilterProxyModel(nullptr);
    m_cdrProxy->setSourceModel(m_cdrModel);
    m_cdrProxy->setFilterDateRange(cdrDateFrom->date(), cdrDateTo->date());
    m_cdrProxy->setFilterRegExp(searchFilter(txtCdrSearch->text()));
    tvCdr->setModel(m_cdrProxy);
    initCdrTables(tvCdr, true);

    m_cdrFilterWidget = new wdgCdrFilter(m_settingsDialog, nullptr);
    connect(m_cdrFilterWidget,
            SIGNAL(sigCdrFilterChanged(ZctiConfig::ZCdrFilterFlags)),
            this,
            SLOT(onCdrFilterChanged(ZctiConfig::ZCdrFilterFlags)));
    connect(m_cdrFilterWidget, SIGNAL(sigCdrFilterClosed()), this, SLOT(onCdrFilterClosed()));

    show();
    // A maximised or minimised window keeps the size its state gives it; any other is first sized
    // to its contents and then fitted to the screen.
    if (!isMaximized() && !isMinimized())
        adjustSize();
    fitToScreen();
    // Cleared after the last resize and before the call below, which does the one fitting that the
    // flag held back.
    m_backgroundFitDeferred = false;
    resizeBackgroundImage();

    setupUpdates();

    // The zero delay returns control to the caller first, so startInSteps reaches `started` with
    // the connection scheduled but not begun.
    defer(0, [this] {
        connectToZ();
        // Opened while the library thread makes the connection: its file work
        // keeps neither the first frame nor the login waiting. Every chat
        // event of the session is queued behind this turn.
        openChatStore();
    });
    qDebug() << sigStart;
}

// Does nothing when a store is already open or the settings dialog is gone, since the dialog
// supplies the user name and server address the store is opened with.
void ZPGui::openChatStore()
{
    if (m_chatStore || !m_settingsDialog)
        return;
    if (logger)
        *logger
            << TRWL::PRIO_INFO << sigStart
            << QString::fromLatin1(logOpenChatDb).arg(m_settingsDialog->getZUsername(), m_settingsDialog->getZAddress())
            << TRWL::endl;
    m_chatStore = new ZPChatSqlite(ZSETTINGS::getSettingsDirPath() + QString::fromLatin1(chatDbFile),
                                   m_settingsDialog->getZUsername(),
                                   m_settingsDialog->getZAddress());
}

// Returns false only when the user declines, and nothing has been torn down by then. A restart
// does not ask, whatever askToUser says. After that the order matters: visible parts go first, the
// settings are saved while the dialog still exists, and the calls are hung up before the session
// is released.
bool ZPGui::quitApplication(bool isRestartRequired, bool askToUser)
{
    if (logger) {
        // sender() names the object whose signal led here: the quit action, or the settings dialog
        // asking for a restart. Without such a sender no origin is logged.
        if (m_quitAction && sender() == m_quitAction)
            *logger << TRWL::PRIO_INFO << sigQuit << logQuitAction << TRWL::endl;
        else if (m_settingsDialog && sender() == m_settingsDialog)
            *logger << TRWL::PRIO_INFO << sigQuit << logRestartAction << TRWL::endl;
    }

    if (askToUser && !isRestartRequired) {
        const QString longName = ZSETTINGS::getLongApplicationName();
        QString text = QStringLiteral("<p align='center'>") + tr(quitQuestion);
        if (m_appMode == ZSETTINGS::AppModeSoftphone)
            text += m_guiModeString + tr(quitCallsWarning);
        else
            text += longName + QStringLiteral("?");
        text += QStringLiteral("</p>");
        if (!m_prompt->confirm(nullptr, longName + tr(quitTitle), text, tr(quitYes))) {
            if (logger)
                *logger << TRWL::PRIO_INFO << sigQuit << logQuitCanceled << TRWL::endl;
            return false;
        }
    }

    emit sigAboutToExit();

    // Qt owns the clipboard, so the window only stops listening and forgets the pointer.
    if (m_clipboard) {
        m_clipboard->disconnect(this);
        m_clipboard = nullptr;
    }
    hide();

    hideAndRelease(m_trayIcon);
    closeAndRelease(m_apiServer);
    closeAndRelease(m_supervisorPanel);

    if (m_settingsDialog) {
        // Position, size, table headers and volumes are stored through the dialog, so they are
        // handed over before it is released. A hidden window still reports its geometry.
        const QRect g = geometry();
        m_settingsDialog->saveDimension(g.width(), g.height());
        m_settingsDialog->savePos(g.x(), g.y());
        saveTablesState();
        m_settingsDialog->saveParameters();
        // The sliders count only in softphone mode with a driver present; otherwise the stored
        // volumes are left as they are.
        if (m_appMode == ZSETTINGS::AppModeSoftphone && m_zpEngine)
            m_settingsDialog->saveAudioVolumes(hsldInputAudio->value(), hsldOutputAudio->value());
        release(m_settingsDialog);
    }

    if (m_chatStore) {
        if (logger)
            *logger << TRWL::PRIO_INFO << sigQuit << logDeleteChatDb << TRWL::endl;
        delete m_chatStore;
        m_chatStore = nullptr;
    }

    hangupAllCalls(false);

    releaseSession(m_zctic);

    m_restartRequested = isRestartRequired;
    if (isRestartRequired) {
        if (logger) {
            *logger << TRWL::PRIO_INFO << sigQuit << logRestarting << TRWL::endl;
            logger->flush();
        }
        // Like quit() below, this only tells the event loop to end: the window still exists when
        // the method returns, and the rest of the cleanup comes later.
        QCoreApplication::exit(RestartExitCode);
    } else {
        if (logger) {
            *logger << TRWL::PRIO_INFO << sigQuit << logClosing << TRWL::endl;
            logger->flush();
        }
        QCoreApplication::quit();
    }
    return true;
}

// Stores the headers of the four trees in the desk-phone and softphone modes; in any other mode
// the saved states stay as they were.
void ZPGui::saveTablesState()
{
    if (!m_settingsDialog)
        return;
    if (m_appMode != ZSETTINGS::AppModeDeskPhone && m_appMode != ZSETTINGS::AppModeSoftphone)
        return;
    m_settingsDialog->saveTablesHeaders(tvFavourites->header()->saveState(),
                                        tvExtensions->header()->saveState(),
                                        tvContacts->header()->saveState(),
                                        tvCdr->header()->saveState());
}

// Once shutdownServices has deleted the context object, new work is dropped without notice, so
// callers need not test for a shutdown themselves.
void ZPGui::defer(int ms, std::function<void()> work)
{
    if (m_deferredCalls)
        QTimer::singleShot(ms, m_deferredCalls.get(), std::move(work));
}

// Returns the addresses of the members, not their values, so that one list serves to create the
// timers, stop them and null them. A timer missing here would stay null, and the constructor
// configures several of them right after creating them.
QVector<QTimer **> ZPGui::ownTimers()
{
    return {&m_periodicDataTimer,
            &m_identitiesTimer,
            &m_contactsTimer,
            &m_reconnectTimer,
            &m_contactSearchTimer,
            &m_extSearchTimer,
            &m_cdrSearchTimer,
            &m_cdrDateTimer,
            &m_checkUpdatesTimer,
            &m_tabAnimTimer,
            &m_clipboardInactivityTimer};
}

// The flag is set before any waiting starts, so a second call, from an event handled meanwhile or
// from the destructor, returns at once.
void ZPGui::shutdownServices()
{
    if (m_servicesDown)
        return;
    m_servicesDown = true;
    if (logger)
        *logger << TRWL::PRIO_INFO << sigShutdownServices << logStoppingServices << TRWL::endl;

    // The engine's and the session's shutdowns handle this thread's events while
    // they wait: no timer, deferred call or clipboard signal of the window may
    // reach it from here on.
    m_deferredCalls.reset();
    QVector<QTimer **> timers = ownTimers();
    // These two are not in ownTimers, as the constructor does not create them; they may still be
    // null, hence the test in the loop.
    timers.append(&m_extenListTimer);
    timers.append(&m_noticeTimer);
    for (QTimer **timer : qAsConst(timers)) {
        // Stopped and disconnected but not deleted, so the pointers stay valid through the waits
        // below; the destructor releases those listed in ownTimers.
        if (*timer) {
            (*timer)->stop();
            (*timer)->disconnect();
        }
    }
    if (m_clipboard) {
        m_clipboard->disconnect(this);
        m_clipboard = nullptr;
    }
    if (m_loaderMovie)
        m_loaderMovie->stop();

    closeAndRelease(m_contactEditDialog);
    closeAndRelease(m_redirectDialog);
    if (m_zpEngine) {
        // Cut off before shutdown(), which handles events while it waits: the engine's last
        // signals must not reach a window that is being taken apart.
        m_zpEngine->disconnect();
        m_zpEngine->shutdown();
        release(m_zpEngine);
    }
    closeAndRelease(m_apiServer);
    closeAndRelease(m_supervisorPanel);

    resetPhoneApi();
    // Comes ahead of releaseSession, so a session that quitApplication has not already ended is
    // still there for it.
    pauseAllQueues(false, QString::fromLatin1(reasonByeBye));

    releaseSession(m_zctic);
    // Closing the store writes its last inserts back to the stored file.
    delete m_chatStore;
    m_chatStore = nullptr;
    hideAndRelease(m_trayIcon);
}

// shutdownServices runs first, while the members are whole, because it can handle events as it
// waits. Timers, pending model builds, widgets, models and delegates follow, and the logger goes
// last so that the steps before it can still write to it.
ZPGui::~ZPGui()
{
    if (logger)
        *logger << TRWL::PRIO_INFO << sigDestructor << logDestroying << TRWL::endl;

    shutdownServices();

    if (m_loaderMovie)
        release(m_loaderMovie);
    for (QTimer **timer : ownTimers())
        stopAndRelease(*timer);

    dropPendingModelBuilds();

    // Nothing is saved here: only quitApplication saves.
    closeAndRelease(m_settingsDialog);

    // The maps own their values. A widget deleted here also leaves its parent's list of children,
    // so the base class does not delete it again.
    deleteValues(m_shortcutsMap);
    deleteValues(balloonsMap);
    deleteValues(bookedCallsMap);
    deleteValues(activeLinesMap);
    deleteValues(onHoldLinesMap);
    deleteValues(incomingLinesMap);
    deleteValues(callDetailsMap);
    deleteValues(pendingIncomingCallsMap);
    deleteValues(pendingAnsweredCallsMap);
    deleteValues(pendingOutgoingCallsMap);

    cancelExtenListBuild();
    release(m_contactsProxy);
    release(m_contactsModel);
    release(m_extenModel);
    release(m_extenProxy);
    release(m_favouritesProxy);
    release(m_cdrProxy);
    release(m_cdrModel);

    // Created without a parent, so it has to be deleted here; it is null if the start never got
    // that far, which delete accepts.
    delete m_cdrFilterWidget;
    m_cdrFilterWidget = nullptr;

    release(m_extenDelegate);
    release(m_favouritesDelegate);
    release(m_contactDelegate);
    release(m_cdrDelegate);

    if (logger) {
        *logger << TRWL::PRIO_INFO << sigDestructor << logDestroyingLogger << TRWL::endl;
        logger->flush();
        logger->deleteLater();
        // With the pointer null again, initLogger can make a new logger for the window that
        // follows a restart.
        logger = nullptr;
    }
}

// Opens a draft through a mailto link, which is built on the first call and kept. Nothing is sent
// here: the path of the log goes along as one of the link's query items.
void ZPGui::sendLogToSupport()
{
    // Every part goes through QUrlQuery: nothing of the path reaches the link unescaped.
    static const QUrl link = [] {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("subject"), tr(mailSubject).arg(ZSETTINGS::getLongApplicationName()));
        query.addQueryItem(QStringLiteral("body"), tr(mailBody));
        query.addQueryItem(
            QStringLiteral("attachment"),
            QStringLiteral("\"%1\"").arg(QString::fromLatin1(mailLogPath).arg(ZSETTINGS::getSettingsDirPath())));
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
        url.setPath(ZSETTINGS::getSupportMailAddress());
        url.setQuery(query);
        return url;
    }();
    QDesktopServices::openUrl(link);
}
