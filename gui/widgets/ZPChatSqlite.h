#pragma once

#include <QtCore/QString>

// The local chat history database of one user on one PBX, open for the
// object's life. Its tables and queries come with the chat views.
class ZPChatSqlite
{
public:
    ZPChatSqlite(const QString &dbFilePath, const QString &userName, const QString &pbxAddress);
    ~ZPChatSqlite();
    ZPChatSqlite(const ZPChatSqlite &) = delete;
    ZPChatSqlite &operator=(const ZPChatSqlite &) = delete;

    bool isOpen() const;
    QString connectionName() const
    {
        return m_connection;
    }

private:
    QString m_connection;
    QString m_userName;
    QString m_pbxAddress;
};
