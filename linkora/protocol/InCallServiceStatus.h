// The state of one in-call service on one call.
#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct InCallServiceStatus {
    QString uid;
    QString sipAccount;
    QString channel;
    QString type;
    int status = 0;
};

Q_DECLARE_METATYPE(InCallServiceStatus)
