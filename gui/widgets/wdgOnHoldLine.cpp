/*
 * The page of a held call, whose hold button asks for the call back by emitting sigRetrieveCall
 * with the line id. The constructor builds the form and wires the button; style sheet and height
 * limits come separately from loadZatcStylesheet, which depends on the layout flag given at
 * construction.
 */
#include "wdgOnHoldLine.h"

#include "LineWidgetStyle.h"
#include "LineWidgetTexts.h"

#include <QtGui/QFocusEvent>

using namespace LineWidgetTexts;

wdgOnHoldLine::wdgOnHoldLine(QWidget *parent)
    : wdgOnHoldLine(-1, QString(), QString(), false, parent)
{
}

wdgOnHoldLine::wdgOnHoldLine(qlonglong lineId,
                             QString callId,
                             QString remoteChannel,
                             bool accessibleLayout,
                             QWidget *parent,
                             Qt::WindowFlags flags)
    : wdgLineBase(parent, flags)
    , m_lineId(lineId)
    , m_callId(callId)
    , m_remoteChannel(remoteChannel)
    , m_accessibleLayout(accessibleLayout)
{
    setupUi(this);
    // Needs the labels that setupUi has just created, as it finds them by name.
    prepareForm();
    btnHangup->hide();
    btnDualRing->hide();
    connect(btnHold, &QPushButton::clicked, this, &wdgOnHoldLine::retrieveCall);
    adjustSize();
}

wdgOnHoldLine::~wdgOnHoldLine() = default;

void wdgOnHoldLine::setLineId(qlonglong lineId)
{
    m_lineId = lineId;
}

void wdgOnHoldLine::setCallId(const QString &callId)
{
    m_callId = callId;
}

// An empty channel is ignored, so a known one is not lost to an update without it.
void wdgOnHoldLine::setRemoteChannel(QString channel)
{
    if (!channel.isEmpty())
        m_remoteChannel = channel;
}

// Writes the text only; prepareForm has hidden this label and its visibility is not changed here.
void wdgOnHoldLine::setAccountInfo(QString account)
{
    lblAccountInfo->setText(tr(onHoldAccount).arg(account));
}

void wdgOnHoldLine::updateCallDuration(int seconds)
{
    lblCallTimer->setText(LineWidgetStyle::durationText(seconds));
}

void wdgOnHoldLine::loadZatcStylesheet()
{
    const LineWidgetStyle::FontSizes sizes = LineWidgetStyle::fontSizes(m_accessibleLayout);
    setStyleSheet(
        LineWidgetStyle::readStyleSheet(QLatin1String(m_accessibleLayout ? qssHoldAccessible : qssHoldNormal), sizes));
    if (m_accessibleLayout) {
        setMaximumHeight(175);
        adjustSize();
    } else {
        // Equal minimum and maximum fix the height at 130, while the accessible layout may take
        // what it needs up to 175.
        setMinimumHeight(130);
        setMaximumHeight(130);
    }
}

void wdgOnHoldLine::retrieveCall()
{
    emit sigRetrieveCall(m_lineId);
}

void wdgOnHoldLine::focusInEvent(QFocusEvent *event)
{
    event->accept();
    lblCallStatus->setFocus(Qt::OtherFocusReason);
    // Built at each focus, so it follows the current name. The parts are joined without added
    // spaces, so spacing has to come from the texts themselves.
    const QString description = lblCallStatus->text() + tr(onHoldFrom) + lblSpeaker->text();
    lblCallStatus->setAccessibleName(description);
    lblCallStatus->setAccessibleDescription(description);
}
