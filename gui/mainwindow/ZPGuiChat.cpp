#include "ZPGui.h"

#include <QTimer>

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
