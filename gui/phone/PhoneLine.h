#pragma once

#include <QtCore/QString>

// One call of the desk phone as the driver tracks it.
struct PhoneLine {
    QString remoteNum; // as last known
    QString cstaId; // the CTI server's id of the phone's call
};
