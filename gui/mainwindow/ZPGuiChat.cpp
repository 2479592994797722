#include "ZPGui.h"

#include "Linkora.h"

#include <QtCore/QTimer>

void ZPGui::setPresence(LINKORA::ChatPresence, QString)
{
}

void ZPGui::sendChatMessage(QString, QString, QString)
{
}

void ZPGui::sendChatOpenConversation(QString, QString)
{
}

void ZPGui::sendChatCloseConversation(QString, QString)
{
}

void ZPGui::sendChatIsComposing(QString, QString, bool)
{
}

void ZPGui::sendChatMessageDisplayed(QString, QString)
{
}

void ZPGui::updateUnreadChatMessageCount(int count)
{
    if (count == 0) {
        m_notificationFlags &= ~2;
        return;
    }
    m_notificationFlags |= 2;
    if (!m_tabAnimTimer->isActive()) {
        setIcon(m_currentIcon, true);
        m_tabAnimTimer->start();
    }
}

void ZPGui::onChatConnected()
{
}

void ZPGui::onChatDisconnected(QString)
{
}

void ZPGui::onChatMessage(const ChatMessage &)
{
}

void ZPGui::onChatContactComposing(QString, QString, bool)
{
}

void ZPGui::onChatHistoryReceived(const ChatMessageList &)
{
}

void ZPGui::getChatHistoryDB()
{
}

void ZPGui::onVoicemailMsgListReceived(const VoicemailMessageList &)
{
}

void ZPGui::refreshVoicemailStatus()
{
    if (m_zctic && m_loggedIn)
        m_zctic->getMailboxStatus();
}

void ZPGui::onMailboxStatusChanged(const MailboxStatus &)
{
}

void ZPGui::onVoicemailDownloadCompleted(const QString &, const QString &, const QString &)
{
}
