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
    grid->addWidget(lblLastCall, 1, 2);

    connect(btPause, &QPushButton::clicked, this, &wdgOperatorInfo::onPauseChangeRequest);
    setPaused(false, QDateTime());
    lblLastCall->setText(QStringLiteral("-"));
    lblCalls->setText(QStringLiteral("-"));
}

void wdgOperatorInfo::setPaused(bool paused, QDateTime since)
{
    if (since != m_lastPauseChange || since.isValid() != m_lastPauseChange.isValid()) {
        m_lastPauseChange = since;
        m_lastPauseChangeMs = PauseElapsed::epochMs(since);
    }
    updatePauseStatusLastChange();
    m_paused = paused;
    btPause->setText(paused ? ui(resumeText) : ui(pauseText));
    const QLatin1String status(paused ? "paused" : "active");
    if (mainFrame->property("status").toString() == status)
        return;
    mainFrame->setProperty("status", status);
    // The colour follows the property only once the frame is polished again
    // (cheaper than setting the card's sheet again, with the same result).
    mainFrame->style()->unpolish(mainFrame);
    mainFrame->style()->polish(mainFrame);
    mainFrame->update();
}

void wdgOperatorInfo::updatePauseStatusLastChange()
{
    const QString text = PauseElapsed::text(m_lastPauseChangeMs, QDateTime::currentMSecsSinceEpoch());
    if (lblStateTime->text() != text)
        lblStateTime->setText(text);
}

void wdgOperatorInfo::onPauseChangeRequest()
{
    emit sigPauseTrigger(m_member, m_queueId, !m_paused);
}

void wdgOperatorInfo::setOperatorStatus(int status)
{
    m_status = status;
    lblMembership->setText(status == 1 ? QLatin1String(dynamicMark) : QString());
}

void wdgOperatorInfo::setPenalty(int penalty)
{
    m_penalty = penalty;
    lblPenalty->setText(penalty < 0 ? QString() : QLatin1Char('/') + QString::number(penalty));
}

void wdgOperatorInfo::setCalls(int calls)
{
    m_calls = calls;
    lblCalls->setText(calls < 0 ? QStringLiteral("-") : QString::number(calls));
}

void wdgOperatorInfo::setLastCall(QDateTime lastCall)
{
    m_lastCall = lastCall;
    lblLastCall->setText(lastCall.isValid() ? lastCall.toString(QLatin1String(lastCallFormat)) : QStringLiteral("-"));
}

void wdgOperatorInfo::setStats(int calls, const QDateTime &lastCall, int convTime, int waitTime)
{
    setCalls(calls);
    setLastCall(lastCall);
    setConvTime(convTime);
    setWaitTime(waitTime);
}

void wdgOperatorInfo::setConvTime(int convTime)
{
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
    lblStateTime->setText(text);
}
