/*
 * Builds the supervisor panel, a table of queues above a table of operators under a header with
 * clock and period choice, and ties it to the telephony library. Both constructors go through
 * init(), which creates timers and actions, then the widgets, and then attaches the library.
 * Requests go out from a timer or a change of identities, and answers come back through the queued
 * connections made in setLinkora(). The handlers share the queue and member maps, which close()
 * empties before it lets go of the library.
 */
#include "ZspMainWidget.h"

#include "CustomTableWidget.h"
#include "Linkora.h"
#include "LinkoraMetaTypes.h"
#include "SupervisorTexts.h"
#include "ZPClickableLabel.h"
#include "ZspMainWidgetSupport.h"
#include "dlgPeriod.h"
#include "wdgOperatorInfo.h"

#include <QtCore/QTimer>
#include <QtCore/QVector>
#include <QtGui/QMovie>
#include <QtWidgets/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <iterator>

using namespace SupervisorTexts;
using namespace ZspMainWidgetSupport;

namespace
{

// The settings' default, for a period of 0 (no setting, or a negative one).
const int kDefaultRefreshSecs = 300;

} // namespace

// Builds the panel without a library: requests stay blocked by linkoraReady() until setLinkora()
// supplies one.
ZspMainWidget::ZspMainWidget(QWidget *parent)
    : QWidget(parent)
{
    init(nullptr, nullptr, nullptr);
}

ZspMainWidget::ZspMainWidget(Linkora *linkora,
                             QMap<QString, ZctiExtenDetails> *directory,
                             const ZctiConfig &config,
                             QWidget *parent)
    : QWidget(parent)
{
    init(linkora, directory, &config);
}

void ZspMainWidget::init(Linkora *linkora, QMap<QString, ZctiExtenDetails> *directory, const ZctiConfig *config)
{
    // A queued connection copies its arguments and needs their types registered under the name
    // used in the signature, so this comes before the connections.
    qRegisterMetaType<QMap<int, QVector<int>>>("QMap<int,QVector<int> >");
    qRegisterMetaType<QMap<QString, QString>>("QMap<QString,QString>");
    qRegisterMetaType<QMap<int, int>>("QMap<int,int>");
    qRegisterMetaType<QList<int>>("QList<int>");
    // The timers have no parent, so the destructor has to delete them. The clock timer and the two
    // actions must exist before setupGuiLayout(), which connects them.
    m_refreshTimer = new QTimer;
    m_clockTimer = new QTimer;
    m_addAction = new QAction(QIcon(QLatin1String(addIcon)), QString(), this);
    m_removeAction = new QAction(QIcon(QLatin1String(removeIcon)), QString(), this);
    setupGuiLayout();
    setLinkora(linkora);
    m_directory = directory;
    connect(m_refreshTimer, &QTimer::timeout, this, &ZspMainWidget::refreshQueueStats);
    if (config) {
        static const QLocale locales[] = {QLocale(QLocale::Italian, QLocale::Italy),
                                          QLocale(QLocale::English, QLocale::UnitedStates),
                                          QLocale(QLocale::Spanish, QLocale::Spain)};
        // Used as an index: 0 is Italian, 1 English and 2 Spanish; another number leaves m_locale
        // as it was.
        const int language = config->language.value;
        if (language >= 0 && language < int(std::size(locales)))
            m_locale = locales[language];
        m_refreshSecs = config->queueStatsRefreshTimeoutSecs;
        // Splitting an empty text would give a list holding one empty name, not an empty list, so
        // the filter is left alone then. "a;b" gives two names.
        if (!config->queueNames.isEmpty())
            m_queueNamesFilter = config->queueNames.split(QLatin1Char(';'));
    }
}

ZspMainWidget::~ZspMainWidget()
{
    // Signals are cut before the members go, so that no new call from the library reaches a
    // half-destroyed panel.
    disconnectLinkora();
    // Neither the timers nor the movies are children of the widget, so Qt would not delete them
    // with it.
    for (QTimer *timer : {m_refreshTimer, m_clockTimer}) {
        timer->disconnect();
        timer->stop();
        timer->deleteLater();
    }
    for (QMovie *movie : {m_loaderMovie, m_ringMovie}) {
        movie->stop();
        movie->deleteLater();
    }
    if (m_opsMenu) {
        m_opsMenu->close();
        m_opsMenu->deleteLater();
    }
}

void ZspMainWidget::setupGuiLayout()
{
    setObjectName(QStringLiteral("zspMainWidget"));
    resize(755, 480);
    setStyleSheet(QLatin1String(formStyle));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(1);
    grid->setContentsMargins(3, 3, 3, 2);

    lblLogo = new QLabel(this);
    lblLogo->setObjectName(QStringLiteral("lblLogo"));
    lblLogo->setMinimumHeight(60);
    grid->addWidget(lblLogo, 0, 0);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    lblClock = new QLabel(this);
    lblClock->setObjectName(QStringLiteral("lblClock"));
    lblClock->setMinimumWidth(150);
    lblClock->setAlignment(Qt::AlignCenter);
    grid->addWidget(lblClock, 0, 2);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    lblTotCall = new QLabel(QLatin1String(zeroCalls), this);
    lblTotCall->setObjectName(QStringLiteral("lblTotCall"));
    grid->addWidget(lblTotCall, 0, 4);
    auto *loading = new QVBoxLayout;
    loading->setObjectName(QStringLiteral("verticalLayout"));
    loading->setSpacing(0);
    lblLoading = new QLabel(this);
    lblLoading->setObjectName(QStringLiteral("lblLoading"));
    lblLoading->setFixedSize(32, 32);
    lblLoadingProgress = new QLabel(this);
    lblLoadingProgress->setObjectName(QStringLiteral("lblLoadingProgress"));
    lblLoadingProgress->setMinimumWidth(50);
    lblLoadingProgress->setAlignment(Qt::AlignCenter);
    loading->addWidget(lblLoading);
    loading->addWidget(lblLoadingProgress);
    grid->addLayout(loading, 0, 5);
    auto *periods = new QGridLayout;
    periods->setObjectName(QStringLiteral("gridLayout_2"));
    periods->setContentsMargins(3, 3, 3, 3);
    cbTimeRange = new QComboBox(this);
    cbTimeRange->setObjectName(QStringLiteral("cbTimeRange"));
    cbTimeRange->setMinimumWidth(150);
    periods->addWidget(cbTimeRange, 0, 0, 1, 2);
    auto *fromLabel = new QLabel(ui(from), this);
    fromLabel->setObjectName(QStringLiteral("label"));
    // Exactly as wide as its text in the language and font in use.
    fromLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    periods->addWidget(fromLabel, 1, 0);
    lblFromPeriod = new ZPClickableLabel(this);
    lblFromPeriod->setObjectName(QStringLiteral("lblFromPeriod"));
    lblFromPeriod->setAlignment(Qt::AlignCenter);
    periods->addWidget(lblFromPeriod, 1, 1);
    auto *toLabel = new QLabel(ui(to), this);
    toLabel->setObjectName(QStringLiteral("label_3"));
    // Exactly as wide as its text in the language and font in use.
    toLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    periods->addWidget(toLabel, 2, 0);
    lblToPeriod = new ZPClickableLabel(this);
    lblToPeriod->setObjectName(QStringLiteral("lblToPeriod"));
    lblToPeriod->setAlignment(Qt::AlignCenter);
    periods->addWidget(lblToPeriod, 2, 1);
    grid->addLayout(periods, 0, 7);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 1, 0, 1, 9);
    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    tbQueues = new CustomTableWidget(splitter);
    tbQueues->setObjectName(QStringLiteral("tbQueues"));
    QFont queueFont = tbQueues->font();
    queueFont.setPointSize(23);
    tbQueues->setFont(queueFont);
    tbQueues->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tbQueues->setAlternatingRowColors(true);
    tbQueues->setSelectionMode(QAbstractItemView::NoSelection);
    tbQueues->horizontalHeader()->setStretchLastSection(true);
    // Queue names often differ at their end only.
    tbQueues->horizontalHeader()->setTextElideMode(Qt::ElideMiddle);
    tbOperators = new QTableWidget(splitter);
    tbOperators->setObjectName(QStringLiteral("tbOperators"));
    tbOperators->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tbOperators->setAlternatingRowColors(true);
    tbOperators->setSelectionMode(QAbstractItemView::NoSelection);
    tbOperators->setIconSize(QSize(15, 15));
    tbOperators->horizontalHeader()->setVisible(true);
    tbOperators->horizontalHeader()->setMinimumSectionSize(35);
    tbOperators->horizontalHeader()->setStretchLastSection(true);
    tbOperators->horizontalHeader()->setTextElideMode(Qt::ElideMiddle);
    tbOperators->verticalHeader()->setVisible(false);
    // Sends the viewport's resizes to eventFilter().
    tbOperators->viewport()->installEventFilter(this);
    grid->addWidget(splitter, 2, 0, 1, 9);
    lblBottomStatus = new QLabel(this);
    lblBottomStatus->setObjectName(QStringLiteral("lblBottomStatus"));
    lblBottomStatus->setFixedHeight(18);
    lblBottomStatus->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    lblBottomStatus->setAlignment(Qt::AlignCenter);
    grid->addWidget(lblBottomStatus, 3, 0, 1, 9);

    m_ledGray.load(QLatin1String(ledGray));
    m_ledRed.load(QLatin1String(ledRed));
    m_ledGreen.load(QLatin1String(ledGreen));
    m_ledYellow.load(QLatin1String(ledYellow));
    m_ledOrange.load(QLatin1String(ledOrange));
    m_done.load(QLatin1String(doneIcon));
    m_loaderMovie = new QMovie(QLatin1String(SupervisorTexts::loaderMovie));
    m_ringMovie = new QMovie(QLatin1String(SupervisorTexts::ringMovie));
    m_loaderMovie->start();
    m_ringMovie->start();
    resetUpdating();

    const std::pair<const char *, LINKORA::PeriodType> entries[] = {
        {periodLastHour, LINKORA::PERIOD_LASTHOUR},
        {periodToday, LINKORA::PERIOD_TODAY},
        {periodYesterday, LINKORA::PERIOD_YESTERDAY},
        {periodCurrWeek, LINKORA::PERIOD_CURRWEEK},
        {periodCurrMonth, LINKORA::PERIOD_CURRMONTH},
        {periodPrevMonth, LINKORA::PERIOD_PREVMONTH},
        {period30, LINKORA::PERIOD_30DAYS},
        {period60, LINKORA::PERIOD_60DAYS},
        {period90, LINKORA::PERIOD_90DAYS},
    };
    // The number of the period type travels with each item, so the entries can be reordered
    // without changing their meaning; only the default index below depends on the order.
    for (const auto &entry : entries)
        cbTimeRange->addItem(ui(entry.first), int(entry.second));
    // Index 1 is today. It is chosen before currentIndexChanged is connected, so building the
    // panel does not run onPeriodChanged().
    cbTimeRange->setCurrentIndex(1);
    tbOperators->setContextMenuPolicy(Qt::CustomContextMenu);
    m_periodDialog = new dlgPeriod(this);

    connect(cbTimeRange, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZspMainWidget::onPeriodChanged);
    connect(m_clockTimer, &QTimer::timeout, this, &ZspMainWidget::onUpdateDateTime);
    connect(tbQueues, &CustomTableWidget::sigTableResized, this, &ZspMainWidget::adjustTbOperatorColumns);
    // Both tables show the same queue columns: scrolled by pixels, one
    // offset puts them under each other.
    for (QTableWidget *table : {static_cast<QTableWidget *>(tbQueues), tbOperators})
        table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The two scroll bars drive each other. This ends by itself, because setValue() emits
    // valueChanged only when the value really changes.
    connect(tbQueues->horizontalScrollBar(),
            &QScrollBar::valueChanged,
            tbOperators->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(tbOperators->horizontalScrollBar(),
            &QScrollBar::valueChanged,
            tbQueues->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(tbOperators, &QWidget::customContextMenuRequested, this, &ZspMainWidget::ops_cxtMenu, Qt::UniqueConnection);
    connect(m_addAction, &QAction::triggered, this, &ZspMainWidget::addQueueMember);
    connect(m_removeAction, &QAction::triggered, this, &ZspMainWidget::removeQueueMember);
    // The custom period is asked for by a click on either date.
    for (ZPClickableLabel *label : {lblFromPeriod, lblToPeriod}) {
        label->setToolTip(ui(customTip));
        connect(label, &ZPClickableLabel::clicked, this, &ZspMainWidget::openChangePeriodDialog);
    }
    resetTables();
}

// Cuts both directions, requests and answers, with null as the wildcard for signal and slot. The
// pointer is kept, so the callers that replace the library set it afterwards.
void ZspMainWidget::disconnectLinkora()
{
    if (!m_linkora)
        return;
    QObject::disconnect(m_linkora, nullptr, this, nullptr);
    QObject::disconnect(this, nullptr, m_linkora, nullptr);
}

void ZspMainWidget::setLinkora(Linkora *linkora)
{
    // Comes first so that attaching the same library again does not deliver each signal twice.
    // With a null argument the panel is simply detached.
    disconnectLinkora();
    m_linkora = linkora;
    if (!linkora)
        return;
    qRegisterMetaType<LINKORA::PeriodType>("LINKORA::PeriodType");
    qRegisterMetaType<QMap<QString, QStringList>>("QMap<QString,QStringList>");
    registerLinkoraMetaTypes();
    // Queued delivery makes each slot run in the thread of its receiver: requests in the
    // library's, answers in the GUI's.
    const auto q = Qt::QueuedConnection;
    connect(this, &ZspMainWidget::sigGetAllQueuePeriodicStats, linkora, &Linkora::getAllQueuePeriodicStats, q);
    connect(this,
            &ZspMainWidget::sigGetAllOperatorPeriodicStats,
            linkora,
            &Linkora::getAllQueueOperatorPeriodicStats,
            q);
    connect(this, &ZspMainWidget::sigGetQueuePeriodicStats, linkora, &Linkora::getQueuePeriodicStats, q);
    connect(this, &ZspMainWidget::sigGetOperatorPeriodicStats, linkora, &Linkora::getQueueOperatorPeriodicStats, q);
    connect(linkora, &Linkora::sigAllQueuesStatsReceived, this, &ZspMainWidget::onQueueStatsRcvd, q);
    connect(linkora, &Linkora::sigQueuePeriodicStatsReceived, this, &ZspMainWidget::onQueuePeriodicStatsRcvd, q);
    connect(linkora, &Linkora::sigAllQueuesPeriodicStatsReceived, this, &ZspMainWidget::onAllQueuePeriodicStatsRcvd, q);
    connect(linkora,
            &Linkora::sigQueueOperatorPeriodicStatsReceived,
            this,
            &ZspMainWidget::onOperatorPeriodicStatsRcvd,
            q);
    connect(linkora,
            &Linkora::sigAllQueueOperatorsPeriodicStatsReceived,
            this,
            &ZspMainWidget::onAllOperatorPeriodicStatsRcvd,
            q);
    connect(linkora, &Linkora::sigQueueMemberPauseChanged, this, &ZspMainWidget::onQueueMemberPauseChanged, q);
    connect(linkora, &Linkora::sigQueueMemberAdded, this, &ZspMainWidget::onQueueMemberAdded, q);
    connect(linkora, &Linkora::sigQueueMemberRemoved, this, &ZspMainWidget::onQueueMemberRemoved, q);
    connect(linkora, &Linkora::sigQueueEvent, this, &ZspMainWidget::onQueueEvent, q);
    connect(linkora, &Linkora::sigIdentitiesChanged, this, &ZspMainWidget::setIdentities, q);
    m_ownExten = linkora->getDisplayedNum();
    m_ccRole = linkora->getCallCenterRole();
    m_features = uint(linkora->getServerFeatures());
}

// True also guarantees a library pointer, so callers use m_linkora right after it without a test
// of their own.
bool ZspMainWidget::linkoraReady() const
{
    // Snapshots the library keeps for other threads: the GUI never waits on
    // the library thread for this.
    return m_linkora && m_linkora->getConnectionState() == Linkora::LoggedIn && m_linkora->isSocketConnected();
}

bool ZspMainWidget::queueRole() const
{
    return m_ccRole == LINKORA::CC_ROLE_OPERATOR || m_ccRole == LINKORA::CC_ROLE_SUPERVISOR;
}

void ZspMainWidget::updateLogoFile(QString path)
{
    const QPixmap logo(path);
    // An unreadable file clears the logo. Otherwise the height follows the label and the ratio is
    // kept: 200 by 120 pixels become 100 by 60 in a label 60 high.
    lblLogo->setPixmap(logo.isNull() ? QPixmap() : logo.scaledToHeight(lblLogo->height(), Qt::SmoothTransformation));
}

void ZspMainWidget::updateThresholdLists(QList<int> answered, QList<int> lost)
{
    m_answThresholds = answered;
    m_lostThresholds = lost;
}

void ZspMainWidget::refreshQueueStats()
{
    // A refused call leaves the timer as it is, so one already running tries again at its next
    // timeout.
    if (!linkoraReady() || !queueRole())
        return;
    // A period of 0 would ask the server without pause.
    m_refreshTimer->start((m_refreshSecs > 0 ? int(m_refreshSecs) : kDefaultRefreshSecs) * 1000);
    // The timer was restarted before this request, so a refresh from elsewhere also pushes the
    // next automatic one a full period away. A setting of 60 gives 60000 ms and 0 gives 300000.
    m_linkora->getAllQueuesStats();
}

void ZspMainWidget::setIdentities(const IdentityList &identities)
{
    if (!linkoraReady())
        return;
    QStringList names;
    for (const IdentityEntry &entry : identities)
        names << entry.name;
    if (m_ccRole == LINKORA::CC_ROLE_SUPERVISOR)
        m_linkora->getPeerList();
    // The first list is only the baseline: it is remembered and the queues known so far are
    // announced as they are, without the rebuild done for a later change.
    if (m_firstIdentities) {
        m_identityNames = names;
        m_firstIdentities = false;
        emit sigUpdatedQueuesList(m_ownQueues);
        refreshQueueStats();
        return;
    }
    // The order counts, so the same names in another order are taken as a change.
    if (names == m_identityNames)
        return;
    m_identityNames = names;
    m_ownQueues.clear();
    for (auto it = m_memberToQueues.cbegin(); it != m_memberToQueues.cend(); ++it) {
        if (!names.contains(it.key()))
            continue;
        for (const QString &queueId : it.value()) {
            // A queue reached through two names is entered once. value() gives an empty name for a
            // queue without a status yet and does not add it to m_queues.
            if (!m_ownQueues.contains(queueId))
                m_ownQueues.insert(queueId, m_queues.value(queueId).queueName);
        }
    }
    emit sigUpdatedQueuesList(m_ownQueues);
    refreshQueueStats();
}

// QWidget::close() is not virtual, so this clean-up runs only when called on a ZspMainWidget, not
// through a QWidget pointer.
bool ZspMainWidget::close()
{
    m_refreshTimer->stop();
    m_clockTimer->stop();
    resetTables();
    m_memberToQueues.clear();
    m_memberToExten.clear();
    m_extenToMembers.clear();
    m_queueToMembers.clear();
    m_queues.clear();
    m_displayedQueues.clear();
    m_ownQueues.clear();
    disconnectLinkora();
    m_linkora = nullptr;
    m_directory = nullptr;
    return QWidget::close();
}

void ZspMainWidget::resetUpdating()
{
    m_lostDone = m_servedDone = m_mwtDone = m_mctDone = false;
    m_lostCount = m_servedCount = m_mwtCount = m_mctCount = 0;
    // clear() also detaches a movie that the label may be showing.
    lblLoading->clear();
    lblLoading->setPixmap(m_done.isNull() ? QPixmap()
                                          : m_done.scaledToHeight(lblLoading->height(), Qt::SmoothTransformation));
    lblLoadingProgress->setText(QLatin1String(ok));
}

void ZspMainWidget::resetTables()
{
    // clear() takes the header labels along with the cells, so they are written again below. Their
    // order has to match the row numbers used to fill the cells.
    tbQueues->clear();
    tbQueues->setColumnCount(1);
    tbQueues->setRowCount(QueueRowCount);
    tbQueues->setVerticalHeaderLabels({ui(rowWaiting),
                                       ui(rowOldest),
                                       ui(rowLastHourMwt),
                                       ui(rowOperators),
                                       ui(rowLost),
                                       ui(rowServed),
                                       ui(rowMwt),
                                       ui(rowMct)});
    tbQueues->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tbQueues->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    clearOperatorTable();
}

void ZspMainWidget::fitRowsToLabels()
{
    // The rows share the table's height: a two-line label that its row cannot
    // hold is shown on one line, and the header widens to it.
    QHeaderView *rows = tbQueues->verticalHeader();
    // Applies a pending style sheet first; the font measured next could otherwise be the wrong
    // one.
    rows->ensurePolished();
    const int lineHeight = rows->fontMetrics().lineSpacing();
    bool changed = false;
    for (int r = 0; r < tbQueues->rowCount(); ++r) {
        QTableWidgetItem *label = tbQueues->verticalHeaderItem(r);
        if (!label)
            continue;
        // The label's text may already be the one-line form, so the full text is saved in UserRole
        // at the first pass and read from there afterwards. That lets a row that grows again get
        // its two lines back.
        QVariant written = label->data(Qt::UserRole);
        if (!written.isValid()) {
            written = label->text();
            label->setData(Qt::UserRole, written);
        }
        const QString full = written.toString();
        const int lines = full.count(QLatin1Char('\n')) + 1;
        // With a line height of 20 two lines need 2 * 20 + 4 = 44 pixels: a row of 44 keeps the
        // break, one of 43 gets a space instead.
        const QString shown = rows->sectionSize(r) >= lines * lineHeight + 4
            ? full
            : QString(full).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (label->text() != shown) {
            label->setText(shown);
            changed = true;
        }
    }
    // The first two operator columns together take the width of the queue table's row header,
    // which keeps the queue columns of both tables aligned. A header of 160 with a second column
    // of 40 leaves 120 for the first, which is never made narrower than the minimum section size.
    if (changed && tbOperators->columnCount() > 2) {
        QHeaderView *header = tbOperators->horizontalHeader();
        header->resizeSection(0, qMax(header->minimumSectionSize(), rows->sizeHint().width() - header->sectionSize(1)));
    }
}

void ZspMainWidget::showEvent(QShowEvent *event)
{
    // A show can come while the clock runs, and then it is not started anew. Otherwise the text is
    // set at once, since the first timeout comes a second later.
    if (!m_clockTimer->isActive()) {
        onUpdateDateTime();
        m_clockTimer->start(1000);
    }
    QWidget::showEvent(event);
}

void ZspMainWidget::hideEvent(QHideEvent *event)
{
    // Only the clock stops; the refresh timer is left as it is while the panel is hidden.
    m_clockTimer->stop();
    QWidget::hideEvent(event);
}

bool ZspMainWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the resize before the viewport handles it. Cards are held by QPointer, so
    // one deleted meanwhile reads as null and is skipped.
    if (event->type() == QEvent::Resize && watched == tbOperators->viewport()) {
        for (const QPointer<wdgOperatorInfo> &card : qAsConst(m_cards)) {
            if (card)
                card->showPending();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ZspMainWidget::onUpdateDateTime()
{
    lblClock->setText(QDateTime::currentDateTime().toString(QLatin1String(clockFormat)));
    // The field keeps room for its whole text at any width of the panel.
    const int clockWidth = lblClock->fontMetrics().horizontalAdvance(lblClock->text()) + 8;
    // The minimum only grows, so the layout does not twitch as digits of different width come and
    // go.
    if (lblClock->minimumWidth() < clockWidth)
        lblClock->setMinimumWidth(clockWidth);
    // The tick also reruns the per-queue display from the statuses held in m_queues; qAsConst
    // keeps the loop from detaching the container.
    for (const QueueStatus &status : qAsConst(m_queues))
        updateDisplayedQueueCallsCountAndLht(status);
}

void ZspMainWidget::refreshStats()
{
    // Calls the handler directly, because choosing the index already current would not emit
    // currentIndexChanged.
    onPeriodChanged(cbTimeRange->currentIndex());
}

// The map is keyed by id, so a name needs a walk through it. If two queues share a name the first
// one met wins, and no match gives a null string.
QString ZspMainWidget::queueIdByName(const QString &name) const
{
    for (auto it = m_queues.cbegin(); it != m_queues.cend(); ++it) {
        if (it->queueName == name)
            return it.key();
    }
    return QString();
}
