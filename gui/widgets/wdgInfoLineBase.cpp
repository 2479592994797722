/*
 * Keeps one label and text pair on a call page and remembers which known label it carries. The
 * queue, group and returning-party setters go through setAdditionalInfo, so a later call replaces
 * what an earlier one showed. The getters read the text back from the widget and are gated by the
 * three markers. bindInfo must run before the setters and the additional-info getters, since both
 * label pointers start as null.
 */
#include "wdgInfoLineBase.h"

#include "LineWidgetTexts.h"
#include "OutsideText.h"

#include <QtWidgets/QLabel>

QString wdgInfoLineBase::queueLabel()
{
    return tr(LineWidgetTexts::labelQueue);
}

QString wdgInfoLineBase::groupLabel()
{
    return tr(LineWidgetTexts::labelGroup);
}

QString wdgInfoLineBase::xferReturnLabel()
{
    return tr(LineWidgetTexts::labelXferReturn);
}

void wdgInfoLineBase::bindInfo(QLabel *label, QLabel *text)
{
    m_infoLabel = label;
    m_infoText = text;
}

void wdgInfoLineBase::setAdditionalInfo(QString label, QString text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    m_infoLabel->setText(label);
    OutsideText::show(m_infoText, trimmed);
    m_infoLabel->show();
    // The markers come from comparing the label with the translated constants, so a caller passing
    // queueLabel() itself gets the same result as setQueueInfo.
    m_queue = label == queueLabel();
    m_group = label == groupLabel();
    m_xferReturn = label == xferReturnLabel();
}

void wdgInfoLineBase::setQueueInfo(QString text)
{
    setAdditionalInfo(queueLabel(), text);
}

void wdgInfoLineBase::setGroupInfo(QString text)
{
    setAdditionalInfo(groupLabel(), text);
}

void wdgInfoLineBase::setXferReturnInfo(QString text)
{
    setAdditionalInfo(xferReturnLabel(), text);
}

QString wdgInfoLineBase::textIf(bool marker) const
{
    return marker ? m_infoText->text() : QString();
}

QString wdgInfoLineBase::getQueueInfo() const
{
    return textIf(m_queue);
}

QString wdgInfoLineBase::getGroupInfo() const
{
    return textIf(m_group);
}

QString wdgInfoLineBase::getXferReturnInfo() const
{
    return textIf(m_xferReturn);
}

QString wdgInfoLineBase::getAdditionalInfo() const
{
    return textIf(carriesOther());
}

QString wdgInfoLineBase::getAdditionalInfoLabel() const
{
    return carriesOther() ? m_infoLabel->text() : QString();
}
