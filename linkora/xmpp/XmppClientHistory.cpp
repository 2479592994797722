// The chat engine's requests to the server's message archive.
#include "XmppClient.h"
#include "XmppClientTexts.h"

#include "HistoryEnd.h"
#include "HistoryResult.h"
#include "StanzaId.h"
#include "Tracewell.h"
#include "XmppHistory.h"
#include "XmppLog.h"

#include <QtCore/QDebug>

#include <gloox/client.h>
#include <gloox/tag.h>

// When repost takes the call over, nothing more happens here: the lambda runs this method again
// with its own copy of the date.
void XmppClient::getHistory(QDateTime fromDateTimeUTC)
{
    static const char sig[] = "void XmppClient::getHistory(QDateTime)";
    if (repost([this, fromDateTimeUTC] {
            getHistory(fromDateTimeUTC);
        }))
        return;
    if (!m_client) {
        qDebug() << sig << XmppClientTexts::invalidClient;
        log(TRWL::PRIO_ERROR) << sig << XmppClientTexts::invalidClient << TRWL::endl;
        return;
    }
    // The archive helper is built on the first request and kept, so its handlers and connections
    // are made once. After releaseClientHelpers has dropped it, the next request builds a new one
    // for the new client.
    if (!m_history) {
        m_history = new XmppHistory(m_logDir, this);
        registerExtension(new HistoryResult());
        registerExtension(new HistoryEnd());
        m_client->registerIqHandler(m_history, HistoryEnd::ExtensionType);
        m_client->registerIqHandler(m_history, gloox::ExtError);
        qRegisterMetaType<ChatMessageList>("ChatMessageList");
        bool ok =
            bool(connect(m_history, &XmppHistory::sigSendTag, this, &XmppClient::sendHistoryTag, Qt::DirectConnection));
        ok = connect(
                 m_history,
                 &XmppHistory::sigHistoryComplete,
                 this,
                 [this](QList<ChatMessage> list) {
                     emit sigHistoryComplete(list);
                 },
                 Qt::DirectConnection)
            && ok;
        if (!ok)
            qCritical() << XmppClientTexts::connectionFailed;
    }
    // Set before each request, because the helper may outlive the address it was built with.
    m_history->setAccount(QString::fromStdString(m_client->jid().bare()));
    m_history->sendRequest(fromDateTimeUTC);
}

void XmppClient::registerArchiveExtensions()
{
    if (m_client)
        registerExtension(new StanzaId());
}

// Owns the tag from the moment it is called: gloox's send deletes what it sends, and without a
// client the tag is deleted here, so the emitter must not touch it afterwards.
void XmppClient::sendHistoryTag(gloox::Tag *tag)
{
    if (m_client)
        m_client->send(tag);
    else
        delete tag;
}
