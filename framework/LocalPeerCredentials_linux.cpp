#include "LocalPeerCredentials.h"

#include <QtCore/QFile>

#include <unistd.h>

namespace
{

QByteArray readTable(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

QByteArray LocalPeerCredentials::readSocketTables()
{
    QByteArray tables = readTable("/proc/net/tcp");
    tables += '\n';
    tables += readTable("/proc/net/tcp6");
    return tables;
}

uint LocalPeerCredentials::currentUid()
{
    return uint(::geteuid());
}
