// Reports each text a chat session sends, with the id it went out under.
#pragma once

#include "ChatMessage.h"

#include <QtCore/QObject>

#include <gloox/messagefilter.h>

class XmppOutgoingMessageFilter : public QObject, public gloox::MessageFilter
{
    Q_OBJECT
public:
    // Attaches itself to session; the session frees it.
    explicit XmppOutgoingMessageFilter(gloox::MessageSession *session);

    void decorate(gloox::Message &msg) override;
    void filter(gloox::Message &msg) override;

signals:
    void sigOutgoingMessageId(ChatMessage msg);
};
