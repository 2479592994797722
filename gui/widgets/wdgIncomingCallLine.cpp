#include "wdgIncomingCallLine.h"

#include "LineWidgetStyle.h"
#include "LineWidgetTexts.h"

#include <QtCore/QTimer>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QStyle>

using namespace LineWidgetTexts;

wdgIncomingCallLine::wdgIncomingCallLine(QWidget *parent)
    : wdgIncomingCallLine(parent, ZSETTINGS::AppModeCtiOnly)
{
}

wdgIncomingCallLine::wdgIncomingCallLine(QWidget *parent,
                                         ZSETTINGS::AppMode mode,
                                         bool accessibleLayout,
                                         Qt::WindowFlags flags)
    : wdgInfoLineBase(parent, flags)
    , m_mode(mode)
    , m_accessibleLayout(accessibleLayout)
{
    setupUi(this);
    prepareForm(QLatin1String(clickToCallPrefix));
    bindInfo(lblQueueText, lblQueueInfo);

    m_blinkTimer = new QTimer(this);
    connect(m_blinkTimer, &QTimer::timeout, this, &wdgIncomingCallLine::blinkWidget);
    m_blinkTimer->start(1000);

    connect(btnAnswerCall, &QPushButton::clicked, this, &wdgIncomingCallLine::answerCall);
    connect(btnRefuseCall, &QPushButton::clicked, this, &wdgIncomingCallLine::refuseCall);
    connect(btnTransferCall, &QPushButton::clicked, this, &wdgIncomingCallLine::transferCall);
    connect(btnIgnoreCall, &QPushButton::clicked, this, &wdgIncomingCallLine::ignoreCall);
}

wdgIncomingCallLine::~wdgIncomingCallLine()
{
    m_blinkTimer->disconnect();
    m_blinkTimer->stop();
}

bool wdgIncomingCallLine::isBlinking() const
{
    return m_blinkTimer->isActive();
}

void wdgIncomingCallLine::setLocalChannel(QString channel)
{
    m_localChannel = channel;
}

void wdgIncomingCallLine::setRemoteChannel(QString channel)
{
    m_remoteChannel = channel;
}

QString wdgIncomingCallLine::getLocalChannel() const
{
    return m_localChannel;
}

QString wdgIncomingCallLine::getRemoteChannel() const
{
    return m_remoteChannel;
}

void wdgIncomingCallLine::setCallType(QFlags<LINKORA::CallAttribute> callType)
{
    m_callType = callType;
    // A click-to-call call cannot be forwarded.
    if (m_callType.testFlag(LINKORA::CLICK_TO_CALL))
        btnTransferCall->hide();
}

QFlags<LINKORA::CallAttribute> wdgIncomingCallLine::getCallType() const
{
    return m_callType;
}

void wdgIncomingCallLine::setZctiMode(bool answerable)
{
    if (m_mode == ZSETTINGS::AppModeDeskPhone) {
        btnIgnoreCall->hide();
        btnAnswerCall->setVisible(answerable);
    } else {
        btnAnswerCall->hide();
        btnTransferCall->hide();
        btnIgnoreCall->hide();
    }
}

void wdgIncomingCallLine::loadZatcStylesheet()
{
    const LineWidgetStyle::FontSizes sizes = LineWidgetStyle::fontSizes(m_accessibleLayout);
    const int heights[] = {190, 175, 160, 135};
    const int height = sizes.row >= 0 ? heights[sizes.row] : 130;
    setMinimumHeight(height);
    setMaximumHeight(height);
    const QString sheet = QLatin1String(incomingAccessibleSheet);
    m_alertStyle = sheet.arg(sizes.large,
                             sizes.small,
                             QLatin1String(incomingRedFrom),
                             QLatin1String(incomingRedTo),
                             QStringLiteral("white"));
    m_ringingStyle = sheet.arg(sizes.large,
                               sizes.small,
                               QLatin1String(incomingYellowFrom),
                               QLatin1String(incomingYellowTo),
                               QStringLiteral("black"));
    setStyleSheet(m_alertStyle);
}

void wdgIncomingCallLine::blinkWidget()
{
    setProperty(statusProperty, QString::fromLatin1(m_blinkPhase == 0 ? statusHighlighted : statusNormal));
    m_blinkPhase ^= 1;
    // The [status=...] rules select this widget alone: it alone is styled
    // again (setting the sheet again would restyle every label and button).
    style()->unpolish(this);
    style()->polish(this);
    update();
    emit sigBlinking();
}

void wdgIncomingCallLine::answerCall()
{
    emit sigAnswerIncomingCall(getLineId(), getRemoteNum());
}

void wdgIncomingCallLine::refuseCall()
{
    emit sigRefuseIncomingCall(getLineId(), getRemoteNum());
}

void wdgIncomingCallLine::ignoreCall()
{
    emit sigIgnoreIncomingCall(getLineId(), getRemoteNum());
}

void wdgIncomingCallLine::transferCall()
{
    emit sigTransferIncomingCall(getLineId(), getRemoteNum());
}

void wdgIncomingCallLine::focusInEvent(QFocusEvent *event)
{
    setAccessibleDescription(lblCallStatus->text() + tr(incomingFrom) + lblSpeaker->text());
    event->accept();
}
