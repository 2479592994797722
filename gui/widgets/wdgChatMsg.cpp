#include "wdgChatMsg.h"

#include "ChatPanelTexts.h"
#include "OutsideText.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QStyle>

namespace
{
constexpr int kHugeHeight = 9999999;
} // namespace

wdgChatMsg::wdgChatMsg(const QString &sender,
                       const QString &text,
                       const QDateTime &time,
                       int type,
                       const QString &id,
                       QWidget *parent,
                       Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_type(type)
    , m_id(id)
{
    setupUi(this);
    m_sender = OutsideText::withoutBidiControls(sender);
    lblSender->setText(m_sender);
    lblSender->setToolTip(m_sender);
    // A long name gives way to the time, which is shown whole.
    lblSender->setSizePolicy(QSizePolicy::Ignored, lblSender->sizePolicy().verticalPolicy());
    lblTime->setSizePolicy(QSizePolicy::Fixed, lblTime->sizePolicy().verticalPolicy());

    lblTime->setText(timeTextFor(time));
    lblMsg->setText(text);

    if (type != Local) {
        QLayoutItem *spacer = horizontalLayout->takeAt(0);
        horizontalLayout->addItem(spacer);
    }
    wdgBaloon->setProperty("msgtype",
                           type != Local ? QLatin1String(ChatPanelTexts::messageRemote)
                                         : QLatin1String(ChatPanelTexts::messageLocal));
    style()->unpolish(wdgBaloon);
    style()->polish(wdgBaloon);
}

QString wdgChatMsg::timeTextFor(const QDateTime &time)
{
    if (time.isValid()) {
        // Shown in the user's zone whatever zone the time carries.
        const QDateTime local = time.toLocalTime();
        return local.date().toString(Qt::TextDate) + QLatin1Char(' ') + local.time().toString(Qt::TextDate);
    }
    const QDateTime now = QDateTime::currentDateTime();
    return now.date().toString(QLatin1String(ChatPanelTexts::noTimeDate)) + QLatin1Char(' ')
        + now.time().toString(QLatin1String(ChatPanelTexts::noTimeClock));
}

QString wdgChatMsg::textForm(const QString &sender, const QString &timeText, const QString &text)
{
    return QString::fromLatin1(ChatPanelTexts::messageAsText).arg(sender, timeText, text);
}

QString wdgChatMsg::timeText() const
{
    return lblTime->text();
}

QString wdgChatMsg::toString() const
{
    return textForm(m_sender, lblTime->text(), lblMsg->text());
}

QString wdgChatMsg::getMessage() const
{
    return lblMsg->text();
}

void wdgChatMsg::updateMessage(const QString &text)
{
    lblMsg->setText(lblMsg->text().isEmpty() ? text : lblMsg->text() + QLatin1Char('\n') + text);
    updateWidgetSize(m_lastSize.width());
}

void wdgChatMsg::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateWidgetSize(event->size().width());
}

void wdgChatMsg::updateWidgetSize(int width)
{
    const QMargins outer = horizontalLayout->contentsMargins();
    const QMargins inner = gridLayout->contentsMargins();
    const int spacerWidth = horizontalSpacer->sizeHint().width();
    const int w = width - (spacerWidth + outer.left() + horizontalLayout->spacing() + outer.right());

    const QFontMetrics senderMetrics(lblSender->font());
    const int senderRoom = w - inner.left() - inner.right() - gridLayout->horizontalSpacing()
        - lblTime->sizeHint().width() - 2 * lblSender->margin();
    lblSender->setText(senderMetrics.elidedText(m_sender, Qt::ElideRight, qMax(0, senderRoom)));
    const int senderHeight =
        senderMetrics.boundingRect(QRect(0, 0, w, kHugeHeight), Qt::AlignLeft, lblSender->text()).height();
    const int vSpacing = gridLayout->verticalSpacing();
    const int textWidth = w - inner.left() + inner.right() - 10;
    const int textRoom = kHugeHeight - (senderHeight - 1 + vSpacing + inner.top() + inner.bottom() + 6);
    const int msgHeight =
        QFontMetrics(lblMsg->font())
            .boundingRect(QRect(0, 0, textWidth, textRoom), Qt::AlignLeft | Qt::TextWordWrap, lblMsg->text())
            .height();
    const int bubbleHeight = senderHeight + msgHeight + vSpacing + inner.top() + inner.bottom() + 5;
    m_bubbleSize = QSize(w, bubbleHeight);
    m_lastSize = QSize(width, bubbleHeight + outer.top() + outer.bottom());
    resize(m_lastSize);
    emit sigSizeChanged(m_lastSize);
}
