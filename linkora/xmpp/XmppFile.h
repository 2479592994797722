// One file or vCard transfer, as offered or received.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QMetaType>
#include <QtCore/QString>

#include <gloox/jid.h>

namespace XmppFileType
{
enum Value : int { Image = 0, Video = 1, VCard = 2, Other = 3 };
}

namespace XmppFileDirection
{
enum Value : int { Incoming = 0, Outgoing = 1 };
}

struct XmppFile {
    gloox::JID jid; // the sender of a received offer
    QString from;
    QString to;
    QString name;
    QString path;
    qint64 size = 0;
    QByteArray data; // an outgoing vCard
    int type = XmppFileType::Other;
    int direction = XmppFileDirection::Outgoing;
};

Q_DECLARE_METATYPE(XmppFile)
