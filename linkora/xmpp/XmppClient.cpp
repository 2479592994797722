#include "XmppClient.h"

// The chat engine is not built yet: the operations exist so the session can
// hold and release one.

XmppClient::XmppClient(QObject *parent)
    : QObject(parent)
{
}

XmppClient::~XmppClient() = default;

QString XmppClient::lastDisconnectionReason() const
{
    QMutexLocker lock(&m_reasonMutex);
    return m_lastDisconnectionReason;
}

void XmppClient::connectToServer(const QString &, const QString &, const QString &, quint16, const QString &)
{
}

void XmppClient::disconnectFromServer()
{
    m_connected = false;
}

void XmppClient::requestContactsPresence()
{
}

bool XmppClient::setKeepAliveSendIntervalSec(int)
{
    return false;
}
