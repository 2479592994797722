/*
 * Shows pause state, time in that state, calls, last call, membership mark and penalty of one
 * queue member. Setters store the value and its text first, then either write the label or, when
 * the card is scrolled out of its parent, set a pending flag. showPending later writes what was
 * held back, on a move, resize or show, or when asked from outside. The frame's colour has its own
 * pending flag, because it also waits while the card is hidden.
 */
#include "wdgOperatorInfo.h"

#include "PauseElapsed.h"
#include "SupervisorTexts.h"

#include <QtCore/QVariant>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

using namespace SupervisorTexts;

namespace
{
// Below the -1 that stands for no valid time.
const qint64 kNotConverted = -2;

// A pointSize of 0 keeps the font the label already has. The parent owns the label.
QLabel *cardLabel(QWidget *parent, const char *name, const char *tip, int pointSize)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setToolTip(ui(tip));
    if (pointSize > 0) {
        QFont f = l->font();
        f.setPointSize(pointSize);
        l->setFont(f);
    }
    return l;
}
} // namespace

// The penalty is just stored here; its label stays empty until setPenalty is called.
wdgOperatorInfo::wdgOperatorInfo(QString member, QString queueId, int penalty, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
    , m_member(member)
    , m_queueId(queueId)
    , m_penalty(penalty)
{
    setObjectName(QStringLiteral("operatorInfoWdg"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QLatin1String(cardStyle));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName(QStringLiteral("mainFrame"));
    mainFrame->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(mainFrame);
    auto *grid = new QGridLayout(mainFrame);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    btPause = new QPushButton(mainFrame);
    btPause->setObjectName(QStringLiteral("btPause"));
    btPause->setMaximumWidth(80);
    QFont f = btPause->font();
    f.setPointSize(11);
    btPause->setFont(f);
    btPause->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(btPause, 0, 0);
    auto *line = new QFrame(mainFrame);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    // Spans both rows, dividing button and state time on the left from the call figures on the
    // right.
    grid->addWidget(line, 0, 1, 2, 1);
    auto *row = new QHBoxLayout;
    lblCalls = cardLabel(mainFrame, "lblCalls", tipCalls, 11);
    lblCalls->setMinimumWidth(50);
    lblCalls->setAlignment(Qt::AlignCenter);
    lblMembership = cardLabel(mainFrame, "lblMembership", tipMembership, 0);
    lblMembership->setMaximumWidth(15);
    lblMembership->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPenalty = cardLabel(mainFrame, "lblPenalty", tipPenalty, 0);
    row->addWidget(lblCalls);
    row->addWidget(lblMembership);
    row->addWidget(lblPenalty);
    grid->addLayout(row, 0, 2);
    lblStateTime = cardLabel(mainFrame, "lblStateTime", tipStateTime, 9);
    lblStateTime->setAlignment(Qt::AlignCenter);
    grid->addWidget(lblStateTime, 1, 0);
    lblLastCall = cardLabel(mainFrame, "lblLastCall", tipLastCall, 0);
    lblLastCall->setAlignment(Qt::AlignCenter);
    // Room for a whole date and time: the card is never narrower.
    lblLastCall->ensurePolished();
    // Measured after ensurePolished, so that a font from the style sheet is counted. The sample
    // text has the length of a full date and time.
    lblLastCall->setMinimumWidth(lblLastCall->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00")) + 4);
    grid->addWidget(lblLastCall, 1, 2);

    connect(btPause, &QPushButton::clicked, this, &wdgOperatorInfo::onPauseChangeRequest);
    // Gives the new card its first state. m_statusSet is still false, so the frame property is
    // written although the pause value does not change.
    setPaused(false, QDateTime());
    lblLastCall->setText(m_lastCallText);
    lblCalls->setText(m_callsText);
}

// Measures a throwaway card on the first call and keeps the result, so a later font change does
// not alter it. It needs a running QApplication.
int wdgOperatorInfo::leastWidth()
{
    static const int width = [] {
        wdgOperatorInfo card(QString(), QString(), 0);
        return card.minimumSizeHint().width();
    }();
    return width;
}

void wdgOperatorInfo::setPaused(bool paused, QDateTime since)
{
    if (!PauseElapsed::sameAsWritten(since, m_lastPauseChange)) {
        m_lastPauseChange = since;
        // Converted when first shown: a local time costs a time-zone look-up.
        m_lastPauseChangeMs = kNotConverted;
    }
    if (!m_statusSet || paused != m_paused) {
        m_statusSet = true;
        mainFrame->setProperty("status", QLatin1String(paused ? cardPaused : cardActive));
        // A frame not polished yet takes the colour when it first shows.
        m_stylePending = mainFrame->testAttribute(Qt::WA_WState_Polished);
    }
    // Stored before the early return, because writeLabels takes the button text from it once the
    // card comes into view.
    m_paused = paused;
    if (outOfView()) {
        m_labelsPending = true;
        return;
    }
    writeStateTime();
    btPause->setText(m_paused ? ui(resumeText) : ui(pauseText));
    applyStatus();
}

void wdgOperatorInfo::applyStatus()
{
    // Nobody sees the colour of a hidden card: it is applied when it shows.
    if (!m_stylePending || !isVisible())
        return;
    // Cleared first, so one status change costs one repolish however often this is called.
    m_stylePending = false;
    // The colour follows the property only once the frame is polished again
    // (cheaper than setting the card's sheet again, with the same result).
    mainFrame->style()->unpolish(mainFrame);
    mainFrame->style()->polish(mainFrame);
    mainFrame->update();
}

// The parent is taken as the visible area. In a parent 300 high, a card at y 290 still counts as
// in view and one at y 320 does not. A hidden card or one without a parent is not out of view, so
// its labels are written directly.
bool wdgOperatorInfo::outOfView() const
{
    const QWidget *view = parentWidget();
    return view && isVisible() && !geometry().intersects(view->rect());
}

// The text depends on the current time, so it has to be called again for the display to advance.
// The conversion to milliseconds is done once per new time, and the label is left alone while the
// text is the same.
void wdgOperatorInfo::writeStateTime()
{
    if (m_lastPauseChangeMs == kNotConverted)
        m_lastPauseChangeMs = PauseElapsed::epochMs(m_lastPauseChange);
    const QString text = PauseElapsed::text(m_lastPauseChangeMs, QDateTime::currentMSecsSinceEpoch());
    if (lblStateTime->text() != text)
        lblStateTime->setText(text);
}

// One flag covers the whole set and does not tell which value changed, so each label is written
// again.
void wdgOperatorInfo::writeLabels()
{
    m_labelsPending = false;
    writeStateTime();
    btPause->setText(m_paused ? ui(resumeText) : ui(pauseText));
    lblCalls->setText(m_callsText);
    lblLastCall->setText(lastCallText());
    lblMembership->setText(m_membershipText);
    lblPenalty->setText(m_penaltyText);
}

const QString &wdgOperatorInfo::lastCallText()
{
    // A null string means not formatted yet. setLastCall produces it with clear(); a merely empty
    // string would not trigger the formatting.
    if (m_lastCallText.isNull())
        m_lastCallText =
            m_lastCall.isValid() ? m_lastCall.toString(QLatin1String(lastCallFormat)) : QLatin1String(noValue);
    return m_lastCallText;
}

// Leaves the flags set while the card is still out of view, so a later move or show tries again.
// Labels go first, then the colour.
void wdgOperatorInfo::showPending()
{
    if ((!m_labelsPending && !m_stylePending) || outOfView())
        return;
    if (m_labelsPending)
        writeLabels();
    applyStatus();
}

void wdgOperatorInfo::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The card already has its new position here, so outOfView judges the place it moved to.
    showPending();
}

void wdgOperatorInfo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    showPending();
}

void wdgOperatorInfo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    showPending();
}

void wdgOperatorInfo::updatePauseStatusLastChange()
{
    if (outOfView())
        m_labelsPending = true;
    else
        writeStateTime();
}

// Asks for the opposite state without changing m_paused; the card turns only when setPaused is
// called.
void wdgOperatorInfo::onPauseChangeRequest()
{
    emit sigPauseTrigger(m_member, m_queueId, !m_paused);
}

void wdgOperatorInfo::setOperatorStatus(int status)
{
    m_status = status;
    // Status 1 gets the mark, other values an empty label.
    m_membershipText = status == 1 ? QLatin1String(dynamicMark) : QString();
    if (outOfView())
        m_labelsPending = true;
    else
        lblMembership->setText(m_membershipText);
}

void wdgOperatorInfo::setPenalty(int penalty)
{
    m_penalty = penalty;
    // 3 is shown as "/3" and 0 as "/0"; a negative penalty leaves the label empty.
    m_penaltyText = penalty < 0 ? QString() : QLatin1Char('/') + QString::number(penalty);
    if (outOfView())
        m_labelsPending = true;
    else
        lblPenalty->setText(m_penaltyText);
}

void wdgOperatorInfo::setCalls(int calls)
{
    m_calls = calls;
    // A negative count shows the no-value text, while 0 is shown as a number.
    m_callsText = calls < 0 ? QLatin1String(noValue) : QString::number(calls);
    if (outOfView())
        m_labelsPending = true;
    else
        lblCalls->setText(m_callsText);
}

void wdgOperatorInfo::setLastCall(QDateTime lastCall)
{
    if (!PauseElapsed::sameAsWritten(lastCall, m_lastCall)) {
        m_lastCall = lastCall;
        m_lastCallText.clear(); // formatted when shown
    }
    if (outOfView())
        m_labelsPending = true;
    else
        lblLastCall->setText(lastCallText());
}

void wdgOperatorInfo::setStats(int calls, const QDateTime &lastCall, int convTime, int waitTime)
{
    // The count has to be set first, since both averages divide by it: 4 calls and a convTime of
    // 600 give 150, but dividing before this line would use the previous count.
    setCalls(calls);
    setLastCall(lastCall);
    setConvTime(convTime);
    setWaitTime(waitTime);
}

void wdgOperatorInfo::setConvTime(int convTime)
{
    // Without calls the average is 0, which avoids a division by zero.
    m_mct = m_calls ? float(convTime) / float(m_calls) : 0.f;
}

void wdgOperatorInfo::setWaitTime(int waitTime)
{
    m_mwt = m_calls ? float(waitTime) / float(m_calls) : 0.f;
}

void wdgOperatorInfo::resetStats()
{
    setCalls(0);
    setLastCall(QDateTime());
}

void wdgOperatorInfo::setLastPauseChange(QString text)
{
    // Bypasses the stored time, so the next writeStateTime replaces this text.
    lblStateTime->setText(text);
}
