// One whole frame of frame-based media in a ring's binary frame queue.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>

struct BinaryFrame {
    QByteArray data;
    bool keyFrame = false;
    quint32 readCount = 0;
    QDateTime arrivalTime;
};
