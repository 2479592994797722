/*
 * Copies each message a session is about to send into a ChatMessage and emits it from decorate,
 * while filter leaves incoming messages untouched.
 */
#include "XmppOutgoingMessageFilter.h"

#include "XmppClientTexts.h"

#include <QtCore/QDebug>

#include <gloox/message.h>
#include <gloox/messagesession.h>

XmppOutgoingMessageFilter::XmppOutgoingMessageFilter(gloox::MessageSession *session)
    : gloox::MessageFilter(session)
{
}

void XmppOutgoingMessageFilter::decorate(gloox::Message &msg)
{
    auto text = [](const std::string &s) {
        return QString::fromUtf8(s.data(), int(s.size()));
    };
    ChatMessage m;
    m.id = text(msg.id());
    m.threadId = text(msg.thread());
    m.text = text(msg.body());
    // The resource is cut off, so messages to two devices of one contact share a chat id.
    m.chatId = text(msg.to().bare());
    m.deliveredTime = QDateTime::currentDateTimeUtc();
    m.direction = ChatMessageDirection::Sent;
    m.type = ChatMessageType::Feedback;
    qDebug() << XmppClientTexts::outgoingMessageTo << m.chatId << XmppClientTexts::withId << m.id;
    emit sigOutgoingMessageId(m);
}

void XmppOutgoingMessageFilter::filter(gloox::Message &)
{
}
