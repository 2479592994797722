// The state of one in-call service (such as on-demand recording) on one call.
#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct InCallServiceStatus {
    QString uid;
    QString sipAccount;
    QString channel;
    QString type;
    int status = 0; // a LINKORA::BlfStatus code
};

Q_DECLARE_METATYPE(InCallServiceStatus)
