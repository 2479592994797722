// An attended transfer begun during the call was cancelled.
#pragma once

#include <QtCore/QString>

struct TransferCanceledCallEvent {
    QString uid;
    QString reason; // the server's text
};
