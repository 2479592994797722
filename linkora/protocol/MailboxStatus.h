// The counters of one voicemail box.
#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct MailboxStatus {
    QString mailbox;
    bool waiting = false;
    int newMsgCount = 0;
    int oldMsgCount = 0;
    int urgentMsgCount = 0;
};

Q_DECLARE_METATYPE(MailboxStatus)
