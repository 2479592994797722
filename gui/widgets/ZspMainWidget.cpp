#include "ZspMainWidget.h"

#include "CustomTableWidget.h"
#include "GuiUtils.h"
#include "Linkora.h"
#include "LinkoraMetaTypes.h"
#include "OutsideText.h"
#include "SupervisorTexts.h"
#include "Tracewell.h"
#include "ZPClickableLabel.h"
#include "ZctiLogger.h"
#include "ZspPeriods.h"
#include "dlgPeriod.h"
#include "wdgAddDynamicOperator.h"
#include "wdgNewOperator.h"
#include "wdgOperatorInfo.h"

#include <QtCore/QTimer>
#include <QtCore/QVector>
#include <QtGui/QMovie>
#include <QtWidgets/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <iterator>

using namespace SupervisorTexts;

namespace
{

const int kBlfRole = Qt::UserRole + 753;
// The settings' default, for a period of 0 (no setting, or a negative one).
const int kDefaultRefreshSecs = 300;
// A queue's column holds an operator card whole (pause button, figures, last
// call); with more queues than fit the tables scroll sideways together.
const int kQueueColumnMinWidth = 210;

// The queue columns from `first` on share the header's width, each at least
// kQueueColumnMinWidth and as wide as an operator card needs.
void fitQueueColumns(QHeaderView *header, int first)
{
    const int least = qMax(kQueueColumnMinWidth, wdgOperatorInfo::leastWidth());
    const int count = header->count() - first;
    if (count <= 0)
        return;
    int fixed = 0;
    for (int c = 0; c < first; ++c)
        fixed += header->sectionSize(c);
    const bool stretch = (header->width() - fixed) / count >= least;
    for (int c = first; c < header->count(); ++c) {
        const QHeaderView::ResizeMode mode = stretch ? QHeaderView::Stretch : QHeaderView::Fixed;
        if (header->sectionResizeMode(c) != mode)
            header->setSectionResizeMode(c, mode);
        if (!stretch && header->sectionSize(c) != least)
            header->resizeSection(c, least);
    }
}

enum QueueRow {
    RowWaiting = 0,
    RowOldest = 1,
    RowLastHourMwt = 2,
    RowOperators = 3,
    RowLost = 4,
    RowServed = 5,
    RowMwt = 6,
    RowMct = 7,
    QueueRowCount = 8
};

template<typename... Parts>
void logLine(int priority, const Parts &...parts)
{
    if (!logger)
        return;
    LogRecord record = *logger << priority;
    (void)std::initializer_list<int>{((record << parts), 0)...};
    record << TRWL::endl;
}

bool validPeriod(int period)
{
    return LINKORA::periodTypeFromString(LINKORA::periodTypeToString(LINKORA::PeriodType(period))) != -1;
}

QString ageText(const QDateTime &oldest)
{
    if (oldest.isNull())
        return QString();
    // The clock asks this of every queue each second: one time-zone look-up, not three.
    const qint64 s = qMax<qint64>(0, (QDateTime::currentMSecsSinceEpoch() - oldest.toMSecsSinceEpoch()) / 1000);
    return QString::fromLatin1(waitClock).arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString cardKey(const QString &queueId, const QString &member)
{
    return queueId + QChar(0) + member;
}

void setTextIfChanged(QTableWidgetItem *item, const QString &text)
{
    if (item->text() != text)
        item->setText(text);
}

} // namespace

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
    qRegisterMetaType<QMap<int, QVector<int>>>("QMap<int,QVector<int> >");
    qRegisterMetaType<QMap<QString, QString>>("QMap<QString,QString>");
    qRegisterMetaType<QMap<int, int>>("QMap<int,int>");
    qRegisterMetaType<QList<int>>("QList<int>");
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
        const int language = config->language.value;
        if (language >= 0 && language < int(std::size(locales)))
            m_locale = locales[language];
        m_refreshSecs = config->queueStatsRefreshTimeoutSecs;
        if (!config->queueNames.isEmpty())
            m_queueNamesFilter = config->queueNames.split(QLatin1Char(';'));
    }
}

ZspMainWidget::~ZspMainWidget()
{
    disconnectLinkora();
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
    for (const auto &entry : entries)
        cbTimeRange->addItem(ui(entry.first), int(entry.second));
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

void ZspMainWidget::disconnectLinkora()
{
    if (!m_linkora)
        return;
    QObject::disconnect(m_linkora, nullptr, this, nullptr);
    QObject::disconnect(this, nullptr, m_linkora, nullptr);
}

void ZspMainWidget::setLinkora(Linkora *linkora)
{
    disconnectLinkora();
    m_linkora = linkora;
    if (!linkora)
        return;
    qRegisterMetaType<LINKORA::PeriodType>("LINKORA::PeriodType");
    qRegisterMetaType<QMap<QString, QStringList>>("QMap<QString,QStringList>");
    registerLinkoraMetaTypes();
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
    lblLogo->setPixmap(logo.isNull() ? QPixmap() : logo.scaledToHeight(lblLogo->height(), Qt::SmoothTransformation));
}

void ZspMainWidget::updateThresholdLists(QList<int> answered, QList<int> lost)
{
    m_answThresholds = answered;
    m_lostThresholds = lost;
}

void ZspMainWidget::refreshQueueStats()
{
    if (!linkoraReady() || !queueRole())
        return;
    // A period of 0 would ask the server without pause.
    m_refreshTimer->start((m_refreshSecs > 0 ? int(m_refreshSecs) : kDefaultRefreshSecs) * 1000);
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
    if (m_firstIdentities) {
        m_identityNames = names;
        m_firstIdentities = false;
        emit sigUpdatedQueuesList(m_ownQueues);
        refreshQueueStats();
        return;
    }
    if (names == m_identityNames)
        return;
    m_identityNames = names;
    m_ownQueues.clear();
    for (auto it = m_memberToQueues.cbegin(); it != m_memberToQueues.cend(); ++it) {
        if (!names.contains(it.key()))
            continue;
        for (const QString &queueId : it.value()) {
            if (!m_ownQueues.contains(queueId))
                m_ownQueues.insert(queueId, m_queues.value(queueId).queueName);
        }
    }
    emit sigUpdatedQueuesList(m_ownQueues);
    refreshQueueStats();
}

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
    lblLoading->clear();
    lblLoading->setPixmap(m_done.isNull() ? QPixmap()
                                          : m_done.scaledToHeight(lblLoading->height(), Qt::SmoothTransformation));
    lblLoadingProgress->setText(QLatin1String(ok));
}

void ZspMainWidget::resetTables()
{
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
    rows->ensurePolished();
    const int lineHeight = rows->fontMetrics().lineSpacing();
    bool changed = false;
    for (int r = 0; r < tbQueues->rowCount(); ++r) {
        QTableWidgetItem *label = tbQueues->verticalHeaderItem(r);
        if (!label)
            continue;
        QVariant written = label->data(Qt::UserRole);
        if (!written.isValid()) {
            written = label->text();
            label->setData(Qt::UserRole, written);
        }
        const QString full = written.toString();
        const int lines = full.count(QLatin1Char('\n')) + 1;
        const QString shown = rows->sectionSize(r) >= lines * lineHeight + 4
            ? full
            : QString(full).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (label->text() != shown) {
            label->setText(shown);
            changed = true;
        }
    }
    if (changed && tbOperators->columnCount() > 2) {
        QHeaderView *header = tbOperators->horizontalHeader();
        header->resizeSection(0, qMax(header->minimumSectionSize(), rows->sizeHint().width() - header->sectionSize(1)));
    }
}

void ZspMainWidget::showEvent(QShowEvent *event)
{
    if (!m_clockTimer->isActive()) {
        onUpdateDateTime();
        m_clockTimer->start(1000);
    }
    QWidget::showEvent(event);
}

void ZspMainWidget::hideEvent(QHideEvent *event)
{
    m_clockTimer->stop();
    QWidget::hideEvent(event);
}

bool ZspMainWidget::eventFilter(QObject *watched, QEvent *event)
{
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
    if (lblClock->minimumWidth() < clockWidth)
        lblClock->setMinimumWidth(clockWidth);
    for (const QueueStatus &status : qAsConst(m_queues))
        updateDisplayedQueueCallsCountAndLht(status);
}

void ZspMainWidget::refreshStats()
{
    onPeriodChanged(cbTimeRange->currentIndex());
}

QString ZspMainWidget::queueIdByName(const QString &name) const
{
    for (auto it = m_queues.cbegin(); it != m_queues.cend(); ++it) {
        if (it->queueName == name)
            return it.key();
    }
    return QString();
}

// ---------------------------------------------------------------- queue table

QString ZspMainWidget::resolveQueueName(QString queueId) const
{
    return m_queues.value(queueId).queueName;
}

QueueStatus ZspMainWidget::getQueueInfo(const QString &queueName) const
{
    const QString id = queueIdByName(queueName);
    const auto it = m_queues.constFind(id);
    if (it != m_queues.cend())
        return *it;
    logLine(TRWL::PRIO_WARNING, logNoQueueInfo, id, m_queues.keys().join(QLatin1Char(',')));
    return QueueStatus();
}

int ZspMainWidget::blfState(const QString &extension) const
{
    if (!m_directory)
        return LINKORA::BLF_NOTFOUND;
    const auto it = m_directory->constFind(extension);
    return it == m_directory->cend() ? int(LINKORA::BLF_NOTFOUND) : it->blfStatus;
}

void ZspMainWidget::countMember(QueueStatus &status, const QueueUserStatus &member) const
{
    const int state = blfState(member.extension);
    if (state == LINKORA::BLF_NOTFOUND || state == LINKORA::BLF_UNKNOWN)
        ++status.unregisteredOperators;
    else if (member.paused)
        ++status.pausedOperators;
    else if (state == LINKORA::BLF_IDLE || state == LINKORA::BLF_RINGING)
        ++status.availableOperators;
    else
        ++status.busyOperators;
}

bool ZspMainWidget::hasOwnMember(const QueueStatus &status) const
{
    if (m_ownExten.isEmpty())
        return false;
    for (const QueueUserStatus &member : status.members) {
        if (member.extension == m_ownExten)
            return true;
    }
    return false;
}

void ZspMainWidget::onQueueStatsRcvd(const QueueStatsList &list)
{
    if (queueRole()) {
        m_displayedQueues.clear();
        m_memberToQueues.clear();
        m_memberToExten.clear();
        m_extenToMembers.clear();
        m_queueToMembers.clear();
        m_ownQueues.clear();
        const bool supervisor = m_ccRole == LINKORA::CC_ROLE_SUPERVISOR;
        QSet<QString> listed;
        for (const QueueStats &entry : list) {
            if (!supervisor) {
                const bool mine = std::any_of(entry.operatorList.cbegin(),
                                              entry.operatorList.cend(),
                                              [this](const QueueOperatorStats &op) {
                                                  return isIdentity(op.operatorNum);
                                              });
                if (!mine)
                    continue;
            }
            if (!m_queueNamesFilter.isEmpty() && !m_queueNamesFilter.contains(entry.name))
                continue;
            listed.insert(entry.id);
            QueueStatus &status = m_queues[entry.id];
            status.queueId = entry.id;
            status.queueName = entry.name;
            status.callsWaiting = entry.currentCalls;
            status.oldestCallTime = entry.longestHoldTime;
            status.members.clear();
            status.availableOperators = status.pausedOperators = status.busyOperators = status.unregisteredOperators =
                0;
            if (!m_displayedQueues.contains(entry.name))
                m_displayedQueues << entry.name;
            for (const QueueOperatorStats &op : entry.operatorList) {
                if (!supervisor && !isIdentity(op.operatorNum))
                    continue;
                QueueUserStatus &member = status.members[op.operatorNum];
                member.member = op.operatorNum;
                member.extension = op.operatorName;
                member.penalty = op.penalty;
                member.dynamicMember = op.membership == LINKORA::MEMBERSHIP_DYNAMIC ? 1 : 0;
                member.lastServedCall = op.lastServedCall;
                member.paused = op.paused;
                member.lastPauseChange = op.lastPauseChange;
                member.name = m_directory ? m_directory->value(op.operatorName).name : QString();
                countMember(status, member);
                m_memberToExten[op.operatorNum] = op.operatorName;
                m_extenToMembers[op.operatorName].append(op.operatorNum);
                m_queueToMembers[entry.id].append(op.operatorNum);
                QStringList &queues = m_memberToQueues[op.operatorNum];
                if (!queues.contains(entry.id))
                    queues << entry.id;
                if (isIdentity(op.operatorNum))
                    m_ownQueues[entry.id] = entry.name;
            }
        }
        // A queue the reply no longer lists keeps its entry but nothing of its
        // last state: its members would come back as cards and as the user's
        // memberships, and its calls would stay in the totals.
        for (auto q = m_queues.begin(); q != m_queues.end(); ++q) {
            if (listed.contains(q.key()))
                continue;
            q->members.clear();
            q->callsWaiting = 0;
            q->oldestCallTime = QDateTime();
            q->availableOperators = q->pausedOperators = q->busyOperators = q->unregisteredOperators = 0;
        }
    }
    emit sigUpdatedQueuesList(m_ownQueues);
    refreshQueuesView();
    refreshOperatorsView();
    refreshStats();
}

void ZspMainWidget::refreshQueuesView()
{
    std::sort(m_displayedQueues.begin(), m_displayedQueues.end());
    if (tbQueues->columnCount() != m_displayedQueues.size())
        tbQueues->setColumnCount(m_displayedQueues.size());
    for (int i = 0; i < m_displayedQueues.size(); ++i) {
        QTableWidgetItem *header = tbQueues->horizontalHeaderItem(i);
        if (!header) {
            header = new QTableWidgetItem;
            tbQueues->setHorizontalHeaderItem(i, header);
        }
        const QString shown = OutsideText::withoutBidiControls(m_displayedQueues.at(i));
        setTextIfChanged(header, shown);
        header->setToolTip(shown);
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // A queue that left the table must not write into the column another
    // queue now holds.
    for (QueueStatus &status : m_queues)
        status.column = -1;
    for (int i = 0; i < m_displayedQueues.size(); ++i) {
        const QString id = queueIdByName(m_displayedQueues.at(i));
        if (id.isEmpty())
            continue;
        QueueStatus &status = m_queues[id];
        status.column = i;
        updateDisplayedQueueCallsCountAndLht(status);
        updateDisplayedOperatorsNum(status);
    }
    updateTotalCallsCount();
}

QTableWidgetItem *ZspMainWidget::queueCell(int row, int column, bool bold)
{
    QTableWidgetItem *item = tbQueues->item(row, column);
    if (item)
        return item;
    item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignCenter);
    if (bold) {
        QFont font = tbQueues->font();
        font.setBold(true);
        item->setFont(font);
    }
    if (row == RowOperators)
        item->setToolTip(ui(operatorsTip));
    tbQueues->setItem(row, column, item);
    return item;
}

void ZspMainWidget::updateDisplayedQueueCallsCountAndLht(const QueueStatus &status)
{
    if (status.column >= 0) {
        setTextIfChanged(queueCell(RowWaiting, status.column, true), QString::number(status.callsWaiting));
        setTextIfChanged(queueCell(RowOldest, status.column), ageText(status.oldestCallTime));
    }
    const auto it = m_queues.constFind(status.queueId);
    if (it != m_queues.cend() && hasOwnMember(*it))
        emit sigQueueCallsStatsUpdated(status.queueId, status.callsWaiting, status.oldestCallTime);
}

void ZspMainWidget::updateDisplayedOperatorsNum(const QueueStatus &status)
{
    if (status.column < 0)
        return;
    setTextIfChanged(queueCell(RowOperators, status.column),
                     QString::fromLatin1(operatorsCount)
                         .arg(status.availableOperators)
                         .arg(status.busyOperators)
                         .arg(status.pausedOperators)
                         .arg(status.unregisteredOperators));
}

void ZspMainWidget::updateTotalCallsCount()
{
    int total = 0;
    int local = 0;
    for (const QueueStatus &status : qAsConst(m_queues)) {
        total += status.callsWaiting;
        if (hasOwnMember(status))
            local += status.callsWaiting;
    }
    lblTotCall->setText(QString::number(total));
    emit sigGlobalAllQueuesCallsCountUpdated(total);
    emit sigLocalAllQueuesCallsCountUpdated(local);
}

void ZspMainWidget::onQueueEvent(const QueueEvent &event)
{
    const auto it = m_queues.find(event.queue);
    if (it == m_queues.end())
        return;
    it->callsWaiting = event.currentCalls;
    it->oldestCallTime = event.currentCalls >= 1 ? event.longestHoldTime : QDateTime();
    updateDisplayedQueueCallsCountAndLht(*it);
    updateTotalCallsCount();
}

void ZspMainWidget::onAllQueuePeriodicStatsRcvd(const QueuePeriodicStatsList &list)
{
    const int selected = requestedPeriod();
    resetQueueTablePeriodicStats(list.period == selected, list.period == LINKORA::PERIOD_LASTHOUR);
    for (const QueuePeriodicStats &stats : list)
        onQueuePeriodicStatsRcvd(stats);
}

void ZspMainWidget::onQueuePeriodicStatsRcvd(const QueuePeriodicStats &stats)
{
    if (!validPeriod(stats.period)) {
        logLine(TRWL::PRIO_WARNING, logInvalidPeriod);
        return;
    }
    const auto it = m_queues.constFind(stats.queueId);
    if (it == m_queues.cend()) {
        logLine(TRWL::PRIO_WARNING, logQueue, stats.queueId, logNotFound);
        return;
    }
    const QueueStatus &status = *it;
    const int selected = requestedPeriod();
    if (stats.period == LINKORA::PERIOD_LASTHOUR)
        onUpdatedQueueLastHourMWT(status, float(qMax(0.0, stats.servedAverageWaitingTime)));
    if (stats.period == selected) {
        const int served = qMax(0, stats.servedCalls);
        const int mwt = int(qMax(0.0, stats.servedAverageWaitingTime));
        const int mct = int(qMax(0.0, stats.servedAverageConversationTime));
        const int lost = qMax(0, stats.missedCalls);
        const int lostMwt = int(qMax(0.0, stats.missedAverageWaitingTime));
        emit sigQueuePeriodicStatsUpdated(status.queueId, served, mwt, mct, lost, lostMwt);
        onUpdatedQueueCompletedCalls(status, served);
        onUpdatedQueueMWT(status, float(mwt));
        onUpdatedQueueMCT(status, float(mct));
        onUpdatedQueueLostCalls(status, lost, float(lostMwt));
    } else if (stats.period != LINKORA::PERIOD_LASTHOUR) {
        logLine(TRWL::PRIO_DETAIL, logOtherPeriod);
    }
}

void ZspMainWidget::advance(int &counter, bool &flag)
{
    if (++counter == tbQueues->columnCount())
        flag = true;
    if (lblLoading->movie() && m_lostDone && m_servedDone && m_mwtDone && m_mctDone)
        resetUpdating();
}

void ZspMainWidget::onUpdatedQueueLastHourMWT(const QueueStatus &status, float mwt)
{
    if (status.column < 0)
        return;
    setTextIfChanged(queueCell(RowLastHourMwt, status.column), GuiUtils::secondToMinSecString(qint64(mwt)));
}

void ZspMainWidget::onUpdatedQueueCompletedCalls(const QueueStatus &status, int calls)
{
    if (status.column < 0)
        return;
    setTextIfChanged(queueCell(RowServed, status.column), QString::number(calls));
    advance(m_servedCount, m_servedDone);
}

void ZspMainWidget::onUpdatedQueueMWT(const QueueStatus &status, float mwt)
{
    if (status.column < 0)
        return;
    setTextIfChanged(queueCell(RowMwt, status.column), GuiUtils::secondToMinSecString(qint64(mwt)));
    advance(m_mwtCount, m_mwtDone);
}

void ZspMainWidget::onUpdatedQueueMCT(const QueueStatus &status, float mct)
{
    if (status.column < 0)
        return;
    setTextIfChanged(queueCell(RowMct, status.column), GuiUtils::secondToMinSecString(qint64(mct)));
    advance(m_mctCount, m_mctDone);
}

void ZspMainWidget::onUpdatedQueueLostCalls(const QueueStatus &status, int lostCalls, float mwtLostCall)
{
    if (status.column < 0)
        return;
    QTableWidgetItem *item = queueCell(RowLost, status.column, true);
    setTextIfChanged(item, QString::number(lostCalls));
    item->setData(Qt::UserRole, GuiUtils::secondToMinSecString(qint64(mwtLostCall)));
    advance(m_lostCount, m_lostDone);
}

void ZspMainWidget::resetQueueTablePeriodicStats(bool clearSelPeriodStats, bool clearLastHourStats)
{
    if (!clearSelPeriodStats && !clearLastHourStats)
        return;
    for (const QueueStatus &status : qAsConst(m_queues)) {
        if (status.queueId.isEmpty())
            continue;
        if (clearLastHourStats)
            onUpdatedQueueLastHourMWT(status, 0);
        if (clearSelPeriodStats) {
            onUpdatedQueueCompletedCalls(status, 0);
            onUpdatedQueueLostCalls(status, 0, 0);
            onUpdatedQueueMCT(status, 0);
            onUpdatedQueueMWT(status, 0);
        }
    }
    resetUpdating();
}

// ----------------------------------------------------------- operators table

void ZspMainWidget::clearOperatorTable()
{
    const int last = tbOperators->rowCount() - 1;
    for (int row = 0; row < last; ++row) {
        if (tbOperators->cellWidget(row, 1))
            tbOperators->removeCellWidget(row, 1);
    }
    for (const QPointer<wdgOperatorInfo> &card : qAsConst(m_cards)) {
        if (card)
            QObject::disconnect(m_clockTimer, nullptr, card, nullptr);
    }
    for (int row = 0; row < last; ++row) {
        for (int column = 2; column < tbOperators->columnCount(); ++column) {
            if (tbOperators->cellWidget(row, column))
                tbOperators->removeCellWidget(row, column);
        }
    }
    if (last >= 0) {
        for (int column = 2; column < tbOperators->columnCount(); ++column) {
            if (tbOperators->cellWidget(last, column))
                tbOperators->removeCellWidget(last, column);
        }
    }
    m_cards.clear();
    m_memberRow.clear();
    m_builtRows.clear();
    m_builtColumns.clear();
    tbOperators->clear();
    tbOperators->setRowCount(0);
    tbOperators->setColumnCount(0);
}

void ZspMainWidget::writeOperatorRow(int row, const QString &member)
{
    const QString exten = m_memberToExten.value(member);
    QTableWidgetItem *item = tbOperators->item(row, 0);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QFont font = tbOperators->font();
        font.setPointSize(10);
        item->setFont(font);
        tbOperators->setItem(row, 0, item);
    }
    const QString name = m_directory && m_directory->contains(exten)
        ? OutsideText::withoutBidiControls(m_directory->value(exten).name)
        : QString();
    const QString label = name.isEmpty() ? exten : name + QLatin1String(nameExtenOpen) + exten + QLatin1Char(')');
    setTextIfChanged(item, label + QLatin1String(rowInterfaceBreak) + QLatin1String(sipPrefix) + member);
    item->setData(Qt::UserRole, member);
    item->setToolTip(exten + QLatin1String(tipInterfaceSeparator) + QLatin1String(sipPrefix) + member);
    m_memberRow.insert(member, row);
    QTableWidgetItem *lamp = tbOperators->item(row, 1);
    if (!lamp) {
        lamp = new QTableWidgetItem;
        tbOperators->setItem(row, 1, lamp);
    }
    changeBlfStatusOnItem(lamp, LINKORA::BlfStatus(blfState(exten)), tbOperators);
}

void ZspMainWidget::refreshOperatorsView()
{
    const QStringList rows = m_memberToQueues.keys();
    // With the same queue columns the table is updated in place, rows of
    // members that came or went included; other columns build it anew.
    const bool inPlace = !m_builtColumns.isEmpty() && m_builtColumns == m_displayedQueues
        && tbOperators->rowCount() == m_builtRows.size() + 1;
    if (inPlace && m_builtRows != rows)
        alignOperatorRows(rows);
    if (!inPlace) {
        clearOperatorTable();
        QStringList headers{ui(colOperators), ui(colLamp)};
        for (const QString &queue : qAsConst(m_displayedQueues))
            headers << OutsideText::withoutBidiControls(queue);
        tbOperators->setColumnCount(headers.size());
        tbOperators->setHorizontalHeaderLabels(headers);
        for (int c = 0; c < headers.size(); ++c) {
            tbOperators->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            if (c >= 2)
                tbOperators->horizontalHeaderItem(c)->setToolTip(headers.at(c));
        }
        QHeaderView *header = tbOperators->horizontalHeader();
        header->setSectionResizeMode(0, QHeaderView::Fixed);
        header->setSectionResizeMode(1, QHeaderView::Fixed);
        header->resizeSection(1, 20);
        // The queue columns start where the queue table's do.
        header->resizeSection(
            0,
            qMax(header->minimumSectionSize(), tbQueues->verticalHeader()->width() - header->sectionSize(1)));
        tbOperators->setRowCount(rows.size());
    }
    for (int r = 0; r < rows.size(); ++r) {
        if (!m_memberToQueues.value(rows.at(r)).isEmpty())
            writeOperatorRow(r, rows.at(r));
    }
    for (auto q = m_queues.cbegin(); q != m_queues.cend(); ++q) {
        for (const QueueUserStatus &member : q->members)
            addOperatorInfoWdg(member, q.key());
    }
    if (inPlace) {
        // Cards of memberships that are gone.
        const QList<QPointer<wdgOperatorInfo>> cards = m_cards.values();
        for (wdgOperatorInfo *card : cards) {
            if (!card)
                continue;
            const auto q = m_queues.constFind(card->queueId());
            if (q != m_queues.cend() && q->members.contains(card->member()) && q->column >= 0)
                continue;
            const int row = m_memberRow.value(card->member(), -1);
            const int column = m_builtColumns.indexOf(m_queues.value(card->queueId()).queueName) + 2;
            QObject::disconnect(m_clockTimer, nullptr, card, nullptr);
            m_cards.remove(cardKey(card->queueId(), card->member()));
            if (row >= 0 && column >= 2 && tbOperators->cellWidget(row, column) == card)
                tbOperators->removeCellWidget(row, column);
            else
                card->deleteLater();
        }
    } else {
        const int last = tbOperators->rowCount();
        tbOperators->setRowCount(last + 1);
        const bool penalty = m_features & LINKORA::FEATURE_OPERATOR_PENALTY;
        for (int c = 2; c < tbOperators->columnCount(); ++c) {
            auto *form = new wdgAddDynamicOperator(queueIdByName(m_displayedQueues.value(c - 2)), penalty);
            if (m_linkora)
                connect(form,
                        &wdgAddDynamicOperator::sigAddOperatorRequested,
                        m_linkora,
                        &Linkora::addQueueDynamicMember,
                        Qt::QueuedConnection);
            auto *button = new wdgNewOperator(form);
            form->reset();
            if (m_directory)
                button->setFormFiller([this](wdgAddDynamicOperator *f) {
                    fillAddForm(f);
                });
            tbOperators->setCellWidget(last, c, button);
        }
        m_builtRows = rows;
        m_builtColumns = m_displayedQueues;
    }
    adjustTbOperatorColumns();
}

void ZspMainWidget::alignOperatorRows(const QStringList &rows)
{
    // Both lists are in member order, so the rows kept are in the new order too.
    const QSet<QString> wanted(rows.cbegin(), rows.cend());
    int firstMoved = -1;
    for (int r = 0; r < m_builtRows.size() && firstMoved < 0; ++r) {
        if (!wanted.contains(m_builtRows.at(r)))
            firstMoved = r;
    }
    for (int r = m_builtRows.size() - 1; r >= 0; --r) {
        const QString member = m_builtRows.at(r);
        if (wanted.contains(member))
            continue;
        for (auto q = m_queues.cbegin(); q != m_queues.cend(); ++q) {
            const QPointer<wdgOperatorInfo> card = m_cards.take(cardKey(q.key(), member));
            if (card)
                QObject::disconnect(m_clockTimer, nullptr, card, nullptr);
        }
        // The table deletes the row's cards and lamp animation with it.
        tbOperators->removeRow(r);
        m_builtRows.removeAt(r);
    }
    for (int i = 0, kept = 0; i < rows.size(); ++i) {
        if (kept < m_builtRows.size() && m_builtRows.at(kept) == rows.at(i)) {
            ++kept;
        } else {
            tbOperators->insertRow(i);
            if (firstMoved < 0 || i < firstMoved)
                firstMoved = i;
        }
    }
    m_builtRows = rows;
    m_memberRow.clear();
    if (firstMoved >= 0)
        reseatOperatorItems(firstMoved);
}

void ZspMainWidget::reseatOperatorItems(int fromRow)
{
    // After rows were inserted or removed, the table finds each moved item
    // by a search over all its cells, for every row() and every change of
    // the item; placing the items again makes that direct.
    for (int r = fromRow; r < tbOperators->rowCount(); ++r) {
        for (int c = 0; c < tbOperators->columnCount(); ++c) {
            if (QTableWidgetItem *item = tbOperators->takeItem(r, c))
                tbOperators->setItem(r, c, item);
        }
    }
}

void ZspMainWidget::fillAddForm(wdgAddDynamicOperator *form) const
{
    form->reset();
    if (!m_directory)
        return;
    for (auto it = m_directory->cbegin(); it != m_directory->cend(); ++it) {
        for (const QString &account : it->sipAccounts)
            form->addOperatorForExten(it->name, it.key(), account);
    }
}

void ZspMainWidget::adjustTbOperatorColumns()
{
    fitRowsToLabels();
    fitQueueColumns(tbQueues->horizontalHeader(), 0);
    fitQueueColumns(tbOperators->horizontalHeader(), 2);
    const int rows = tbOperators->rowCount();
    for (int r = 0; r < rows; ++r) {
        const int height = r == rows - 1 ? 130 : 48;
        if (tbOperators->rowHeight(r) != height)
            tbOperators->setRowHeight(r, height);
    }
}

wdgOperatorInfo *
ZspMainWidget::getOperatorWidget(const QString &queueId, const QString &member, int *row, int *column) const
{
    int r = -1;
    int c = -1;
    wdgOperatorInfo *card = nullptr;
    const auto q = m_queues.constFind(queueId);
    if (q != m_queues.cend()) {
        r = m_memberRow.value(member, -1);
        if (r >= 0) {
            c = q->column >= 0 ? q->column + 2 : -1;
            // The card of a membership is the one its cell holds.
            if (c >= 0)
                card = m_cards.value(cardKey(queueId, member));
        }
    }
    if (row)
        *row = r;
    if (column)
        *column = c;
    return card;
}

void ZspMainWidget::addOperatorInfoWdg(const QueueUserStatus &status, const QString &queueId)
{
    int row = -1;
    int column = -1;
    wdgOperatorInfo *card = getOperatorWidget(queueId, status.member, &row, &column);
    const bool cell = row >= 0 && column >= 0 && column < tbOperators->columnCount();
    if (!card && cell) {
        card = new wdgOperatorInfo(status.member, queueId, status.penalty);
        connect(m_clockTimer, &QTimer::timeout, card, &wdgOperatorInfo::updatePauseStatusLastChange);
        connect(card, &wdgOperatorInfo::sigPauseTrigger, this, &ZspMainWidget::onOperatorPausedRequest);
        tbOperators->setCellWidget(row, column, card);
        m_cards.insert(cardKey(queueId, status.member), card);
    }
    if (card) {
        card->setOperatorStatus(status.dynamicMember);
        card->setPenalty(status.penalty);
        card->setPaused(status.paused, status.lastPauseChange);
        card->setStats(status.servedCalls, status.lastServedCall, 0, 0);
    }
    if (!m_ownExten.isEmpty() && status.extension == m_ownExten) {
        emit sigUpdatedOperatorCompletedCalls(queueId, status.member, status.servedCalls);
        emit sigUpdatedLastCall(queueId, status.lastServedCall);
        emit sigQueueMemberPauseChange(queueId, status.member, status.lastPauseChange, status.paused);
    }
    if (cell && !tbOperators->item(row, column))
        tbOperators->setItem(row, column, new QTableWidgetItem);
}

void ZspMainWidget::reindexOperatorRows()
{
    m_memberRow.clear();
    m_builtRows.clear();
    const int last = tbOperators->rowCount() - 1;
    for (int r = 0; r < last; ++r) {
        const QTableWidgetItem *item = tbOperators->item(r, 0);
        const QString member = item ? item->data(Qt::UserRole).toString() : QString();
        m_memberRow.insert(member, r);
        m_builtRows << member;
    }
}

void ZspMainWidget::removeOperatorInfoWdg(const QString &member, const QString &queueId)
{
    int row = -1;
    int column = -1;
    wdgOperatorInfo *card = getOperatorWidget(queueId, member, &row, &column);
    if (row < 0 || column < 0) {
        refreshQueueStats();
        return;
    }
    if (card) {
        QObject::disconnect(m_clockTimer, nullptr, card, nullptr);
        m_cards.remove(cardKey(queueId, member));
        tbOperators->removeCellWidget(row, column);
    }
    delete tbOperators->takeItem(row, column);
    for (int c = 2; c < tbOperators->columnCount(); ++c) {
        if (qobject_cast<wdgOperatorInfo *>(tbOperators->cellWidget(row, c)))
            return;
    }
    if (tbOperators->cellWidget(row, 1))
        tbOperators->removeCellWidget(row, 1);
    tbOperators->removeRow(row);
    reseatOperatorItems(row);
    reindexOperatorRows();
}

bool ZspMainWidget::setBlfItemRingingAnimation(QTableWidget *table, int row, int column)
{
    if (!table || m_ringMovie->state() != QMovie::Running)
        return false;
    auto *label = new QLabel;
    label->setMargin(3);
    label->setMovie(m_ringMovie);
    table->setCellWidget(row, column, label);
    if (QTableWidgetItem *item = table->item(row, column))
        item->setIcon(QIcon());
    return true;
}

void ZspMainWidget::changeBlfStatusOnItem(QTableWidgetItem *item, LINKORA::BlfStatus status, QTableWidget *table)
{
    if (!item)
        return;
    const bool ringing = status == LINKORA::BLF_RINGING || status == LINKORA::BLF_INUSE_RINGING;
    // Nothing changes for a lamp that already shows this state (asked first:
    // an item's row and column are searched for).
    const QVariant shown = item->data(kBlfRole);
    const bool same = shown.isValid() && shown.toInt() == int(status);
    if (same && !ringing)
        return;
    QTableWidget *view = table ? table : item->tableWidget();
    const int row = item->row();
    const int column = item->column();
    const bool animated = view && view->cellWidget(row, column);
    if (same && (animated || m_ringMovie->state() != QMovie::Running))
        return;
    if (animated)
        view->removeCellWidget(row, column);
    const QPixmap *led = nullptr;
    const char *tip = nullptr;
    switch (status) {
    case LINKORA::BLF_IDLE:
        led = &m_ledGreen;
        tip = tipIdle;
        break;
    case LINKORA::BLF_INUSE:
        led = &m_ledRed;
        tip = tipInUse;
        break;
    case LINKORA::BLF_BUSY:
        led = &m_ledRed;
        tip = tipBusy;
        break;
    case LINKORA::BLF_RINGING:
    case LINKORA::BLF_INUSE_RINGING:
        led = &m_ledYellow;
        tip = tipRinging;
        break;
    case LINKORA::BLF_ONHOLD:
    case LINKORA::BLF_INUSE_ONHOLD:
        led = &m_ledOrange;
        tip = tipOnHold;
        break;
    case LINKORA::BLF_UNKNOWN:
    case LINKORA::BLF_NOTFOUND:
        led = &m_ledGray;
        tip = tipUnknown;
        break;
    default:
        return;
    }
    item->setData(kBlfRole, int(status));
    item->setIcon(QIcon(*led));
    item->setToolTip(ui(tip));
    if (ringing && view)
        setBlfItemRingingAnimation(view, row, column);
}

void ZspMainWidget::onQueueOperatorStatusChanged(const QString &extension)
{
    if (!m_linkora || !m_directory || tbOperators->rowCount() == 0)
        return;
    const auto entry = m_directory->constFind(extension);
    if (entry == m_directory->cend())
        return;
    const int last = tbOperators->rowCount() - 1;
    for (int c = 2; c < tbOperators->columnCount(); ++c) {
        auto *button = qobject_cast<wdgNewOperator *>(tbOperators->cellWidget(last, c));
        // A form not opened yet is filled whole when it opens.
        if (!button || !button->isFormFilled() || !button->getAddDynamicOperator())
            continue;
        wdgAddDynamicOperator *form = button->getAddDynamicOperator();
        form->removeExten(extension);
        for (const QString &account : entry->sipAccounts)
            form->addOperatorForExten(entry->name, extension, account);
    }
    QStringList members = m_extenToMembers.value(extension);
    members.removeDuplicates();
    QStringList queues;
    for (const QString &member : qAsConst(members)) {
        const int row = m_memberRow.value(member, -1);
        if (row >= 0 && row < last)
            changeBlfStatusOnItem(tbOperators->item(row, 1), LINKORA::BlfStatus(entry->blfStatus), tbOperators);
        for (const QString &queueId : m_memberToQueues.value(member)) {
            if (!queues.contains(queueId))
                queues << queueId;
        }
    }
    for (const QString &queueId : qAsConst(queues))
        recalculateOperatorsNum(queueId);
}

void ZspMainWidget::recalculateOperatorsNum(QString queueId)
{
    const auto it = m_queues.find(queueId);
    if (it == m_queues.end())
        return;
    it->availableOperators = it->pausedOperators = it->busyOperators = it->unregisteredOperators = 0;
    for (const QueueUserStatus &member : qAsConst(it->members))
        countMember(*it, member);
    if (it->availableOperators + it->pausedOperators + it->busyOperators + it->unregisteredOperators
        != it->members.size())
        logLine(TRWL::PRIO_WARNING, logOperatorsCount);
    updateDisplayedOperatorsNum(*it);
}

void ZspMainWidget::onOperatorPausedRequest(QString member, QString queueId, bool pause)
{
    if (linkoraReady())
        m_linkora->pauseOperators(pause, QStringList{member}, QLatin1String(pauseReason), queueId);
}

QMenu *ZspMainWidget::operatorsMenu() const
{
    return m_opsMenu.data();
}

void ZspMainWidget::ops_cxtMenu(const QPoint &point)
{
    if (m_opsMenu)
        m_opsMenu->deleteLater();
    m_opsMenu = new QMenu(tbOperators);
    // The clicked cell: a press on a card does not move the current cell.
    const QModelIndex clicked = tbOperators->indexAt(point);
    if (clicked.isValid())
        tbOperators->setCurrentCell(clicked.row(), clicked.column());
    const int row = tbOperators->currentRow();
    const int column = tbOperators->currentColumn();
    if (row < 0 || column < 0 || !tbOperators->model())
        return;
    const QTableWidgetItem *header = tbOperators->horizontalHeaderItem(column);
    const QString queueName = header ? header->text() : QString();
    const QTableWidgetItem *first = tbOperators->item(row, 0);
    const QString label = first ? first->text() : QString();
    const QString member = first ? first->data(Qt::UserRole).toString() : QString();
    // The last row holds the add buttons and names nobody.
    if (m_ccRole != LINKORA::CC_ROLE_SUPERVISOR || member.isEmpty())
        return;
    const QString data = member + QLatin1String(actionSeparator) + queueIdByName(queueName);
    const QString quoted = QLatin1Char('"') + queueName + QLatin1Char('"');
    auto *card = qobject_cast<wdgOperatorInfo *>(tbOperators->cellWidget(row, column));
    QAction *action = nullptr;
    if (!card && column > 1) {
        action = m_addAction;
        action->setText(ui(addMember) + label + ui(addMemberTo) + quoted);
    } else if (card && card->operatorStatus() == 1) {
        action = m_removeAction;
        action->setText(ui(removeMember) + label + ui(removeMemberFrom) + quoted);
    }
    if (!action)
        return;
    action->setData(data);
    m_opsMenu->addAction(action);
    m_opsMenu->popup(tbOperators->viewport()->mapToGlobal(point));
}

namespace
{
bool splitActionData(QObject *sender, QString *member, QString *queueId)
{
    auto *action = qobject_cast<QAction *>(sender);
    if (!action)
        return false;
    const QString data = action->data().toString();
    const int at = data.indexOf(QLatin1String(actionSeparator));
    if (at < 0)
        return false;
    *member = data.left(at);
    *queueId = data.mid(at + int(qstrlen(actionSeparator)));
    return true;
}
} // namespace

void ZspMainWidget::addQueueMember()
{
    QString member;
    QString queueId;
    if (splitActionData(sender(), &member, &queueId) && linkoraReady())
        m_linkora->addQueueDynamicMember(queueId, member, -1);
}

void ZspMainWidget::removeQueueMember()
{
    QString member;
    QString queueId;
    if (splitActionData(sender(), &member, &queueId) && linkoraReady())
        m_linkora->removeQueueDynamicMember(queueId, member);
}

void ZspMainWidget::onQueueMemberAdded(const QueueMember &event)
{
    const QString &member = event.operatorNum;
    const QString &queueId = event.queueId;
    QStringList &queues = m_memberToQueues[member];
    if (!queues.contains(queueId))
        queues << queueId;
    const auto q = m_queues.find(queueId);
    if (q != m_queues.end()) {
        if (!m_queueToMembers[queueId].contains(member))
            m_queueToMembers[queueId].append(member);
        QueueUserStatus &status = q->members[member];
        status.member = member;
        status.extension = event.operatorName;
        status.penalty = event.penalty;
        status.lastPauseChange = QDateTime::currentDateTime();
        status.paused = false;
        status.name = m_directory ? m_directory->value(event.operatorName).name : QString();
        status.dynamicMember = event.membership == LINKORA::MEMBERSHIP_DYNAMIC ? 1 : 0;
        m_memberToExten[member] = event.operatorName;
        if (!m_extenToMembers[event.operatorName].contains(member))
            m_extenToMembers[event.operatorName].append(member);
        // The window keeps the user's own memberships only.
        if (isIdentity(member))
            emit sigQueueMemberAdded(queueId, member, event.penalty);
        recalculateOperatorsNum(queueId);
        if (status.dynamicMember == 1 && queues.size() == 1) {
            // A new row: the whole table comes again with the next reply.
            refreshQueueStats();
            return;
        }
        addOperatorInfoWdg(status, queueId);
    }
    if (isIdentity(member) && !m_ownQueues.contains(queueId)) {
        m_ownQueues.insert(queueId, m_queues.value(queueId).queueName);
        emit sigUpdatedQueuesList(m_ownQueues);
        refreshQueueStats();
    }
}

void ZspMainWidget::onQueueMemberRemoved(const QueueMember &event)
{
    const QString &member = event.operatorNum;
    const QString &queueId = event.queueId;
    const auto memberQueues = m_memberToQueues.find(member);
    if (memberQueues != m_memberToQueues.end()) {
        memberQueues->removeAll(queueId);
        if (memberQueues->isEmpty())
            m_memberToQueues.erase(memberQueues);
        if (isIdentity(member) && m_ownQueues.remove(queueId)) {
            emit sigUpdatedQueuesList(m_ownQueues);
            refreshQueueStats();
        }
    }
    const auto q = m_queues.find(queueId);
    if (q != m_queues.end()) {
        m_queueToMembers[queueId].removeAll(member);
        const bool wasMember = q->members.remove(member) > 0;
        // Each membership the window counts goes with its own removal.
        if (wasMember && isIdentity(member))
            emit sigQueueMemberRemoved(queueId, member);
        recalculateOperatorsNum(queueId);
    }
    removeOperatorInfoWdg(member, queueId);
}

void ZspMainWidget::onQueueMemberPauseChanged(const QueueMember &event, bool paused)
{
    const QString &member = event.operatorNum;
    const QString &queueId = event.queueId;
    const auto q = m_queues.find(queueId);
    const QDateTime now = QDateTime::currentDateTime();
    if (q != m_queues.end() && q->members.contains(member)) {
        QueueUserStatus &status = q->members[member];
        status.paused = paused;
        status.lastPauseChange = now;
        recalculateOperatorsNum(queueId);
    }
    if (wdgOperatorInfo *card = getOperatorWidget(queueId, member, nullptr, nullptr))
        card->setPaused(paused, now);
    if (isIdentity(member))
        emit sigQueueMemberPauseChange(queueId, member, now, paused);
}

void ZspMainWidget::onAllOperatorPeriodicStatsRcvd(const QueueOperatorPeriodicStatsList &list)
{
    resetOperatorTablePeriodicStats();
    for (const QueueOperatorPeriodicStats &stats : list)
        onOperatorPeriodicStatsRcvd(stats);
}

void ZspMainWidget::resetOperatorTablePeriodicStats()
{
    for (const QPointer<wdgOperatorInfo> &card : qAsConst(m_cards)) {
        if (card)
            card->resetStats();
    }
    for (auto it = m_ownQueues.cbegin(); it != m_ownQueues.cend(); ++it)
        emit sigResetOperatorStats(it.key());
    resetUpdating();
}

void ZspMainWidget::onOperatorPeriodicStatsRcvd(const QueueOperatorPeriodicStats &stats)
{
    if (!validPeriod(stats.period)) {
        logLine(TRWL::PRIO_WARNING, logInvalidPeriod);
        return;
    }
    if (stats.period != requestedPeriod()) {
        logLine(TRWL::PRIO_DETAIL, logOtherPeriod);
        return;
    }
    const auto q = m_queues.find(stats.queueId);
    if (q == m_queues.end()) {
        logLine(TRWL::PRIO_WARNING, logQueue, stats.queueId, logNotFound);
        return;
    }
    updateOperatorStats(*q, stats.operatorNum, stats.servedCalls, stats.conversationTime, stats.lastServedCall);
}

void ZspMainWidget::updateOperatorStats(QueueStatus &queueStatus,
                                        const QString &operatorNum,
                                        int servedCalls,
                                        int convTime,
                                        QDateTime lastServedCall)
{
    const auto it = queueStatus.members.find(operatorNum);
    if (it == queueStatus.members.end()) {
        logLine(TRWL::PRIO_DETAIL, logOperator, operatorNum, logOperatorNotFound, queueStatus.queueId);
        return;
    }
    it->servedCalls = servedCalls;
    it->lastServedCall = lastServedCall;
    if (wdgOperatorInfo *card = getOperatorWidget(queueStatus.queueId, operatorNum, nullptr, nullptr))
        card->setStats(servedCalls, lastServedCall, convTime, 0);
    if (!m_ownExten.isEmpty() && it->extension == m_ownExten) {
        emit sigUpdatedOperatorCompletedCalls(queueStatus.queueId, operatorNum, servedCalls);
        emit sigUpdatedLastCall(queueStatus.queueId, lastServedCall);
    }
}

// ------------------------------------------------------------------- periods

int ZspMainWidget::requestedPeriod() const
{
    return m_ccRole == LINKORA::CC_ROLE_OPERATOR ? int(LINKORA::PERIOD_TODAY) : cbTimeRange->currentData().toInt();
}

void ZspMainWidget::showPeriod()
{
    const QString fromText = m_locale.toString(m_periodFrom, QLatin1String(periodFormat));
    const QString toText = m_locale.toString(m_periodTo, QLatin1String(periodFormat));
    lblFromPeriod->setText(fromText);
    lblToPeriod->setText(toText);
    emit sigStatsPeriodChanged(fromText, toText);
    logLine(TRWL::PRIO_INFO,
            logChangingPeriod,
            m_periodFrom.toString(Qt::ISODate),
            logTo,
            m_periodTo.toString(Qt::ISODate));
}

void ZspMainWidget::onPeriodChanged(int index)
{
    if (m_skipPeriodChange) {
        m_skipPeriodChange = false;
        return;
    }
    const QVariant data = cbTimeRange->itemData(index);
    const int type = data.isValid() ? data.toInt() : int(LINKORA::PERIOD_INVALID);
    if (!validPeriod(type)) {
        logLine(TRWL::PRIO_WARNING, logInvalidPeriod);
        return;
    }
    if (type == LINKORA::PERIOD_CUSTOM)
        return;
    QDateTime start;
    QDateTime end;
    if (!ZCTISERVER::datesFromPeriod(LINKORA::PeriodType(type), &start, &end)) {
        logLine(TRWL::PRIO_WARNING, logNoDates);
        return;
    }
    m_periodFrom = start;
    m_periodTo = end;
    showPeriod();
    resetUpdating();
    requestPeriodicData();
}

void ZspMainWidget::requestPeriodicData()
{
    if (!linkoraReady())
        return;
    int period = LINKORA::PERIOD_INVALID;
    if (m_ccRole == LINKORA::CC_ROLE_SUPERVISOR)
        period = cbTimeRange->currentData().toInt();
    else if (m_ccRole == LINKORA::CC_ROLE_OPERATOR)
        period = LINKORA::PERIOD_TODAY;
    if (!validPeriod(period)) {
        logLine(TRWL::PRIO_WARNING, logInvalidPeriod);
        return;
    }
    lblLoading->setMovie(m_loaderMovie);
    lblLoadingProgress->clear();
    const auto type = LINKORA::PeriodType(period);
    const bool supervisor = m_ccRole == LINKORA::CC_ROLE_SUPERVISOR;
    const QDateTime from = supervisor ? m_periodFrom : QDateTime();
    const QDateTime to = supervisor ? m_periodTo : QDateTime();
    const QStringList ids = m_queues.keys();
    if (m_features & LINKORA::FEATURE_CUMULATIVE_STATS) {
        emit sigGetAllQueuePeriodicStats(type, from, to);
        emit sigGetAllOperatorPeriodicStats(type, from, to);
        if (supervisor && type != LINKORA::PERIOD_LASTHOUR)
            emit sigGetAllQueuePeriodicStats(LINKORA::PERIOD_LASTHOUR, QDateTime(), QDateTime());
    } else {
        emit sigGetQueuePeriodicStats(ids, type, from, to);
        emit sigGetOperatorPeriodicStats(m_queueToMembers, type, from, to);
        if (supervisor && type != LINKORA::PERIOD_LASTHOUR)
            emit sigGetQueuePeriodicStats(ids, LINKORA::PERIOD_LASTHOUR, QDateTime(), QDateTime());
    }
}

void ZspMainWidget::openChangePeriodDialog()
{
    m_periodDialog->setPeriods(m_periodFrom, m_periodTo);
    const int result = runPeriodDialog ? runPeriodDialog(m_periodDialog) : m_periodDialog->exec();
    if (result != QDialog::Accepted) {
        m_periodDialog->setPeriods(m_periodFrom, m_periodTo);
        return;
    }
    m_periodFrom = m_periodDialog->dateTimeFrom->dateTime();
    m_periodTo = m_periodDialog->dateTimeTo->dateTime();
    int custom = cbTimeRange->findData(int(LINKORA::PERIOD_CUSTOM));
    if (custom < 0) {
        cbTimeRange->addItem(ui(SupervisorTexts::custom), int(LINKORA::PERIOD_CUSTOM));
        custom = cbTimeRange->count() - 1;
    }
    if (cbTimeRange->currentIndex() != custom) {
        // Only a real index change consumes the flag.
        m_skipPeriodChange = true;
        cbTimeRange->setCurrentIndex(custom);
    }
    showPeriod();
    resetUpdating();
    requestPeriodicData();
}
