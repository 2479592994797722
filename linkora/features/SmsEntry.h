// One SMS of the local store, and the ordered list of them.
#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

struct SmsEntry {
    QString body;
    QString peer; // the other party's number, never the user's extension
    QString sendTime; // "yyyy-MM-ddThh:mm:ss.zzz"
};

using SmsList = QList<SmsEntry>;
