#pragma once

#include "QueueStatus.h"

#include <QWidget>

// Supervisor panel; its body comes with the queue views.
class ZspMainWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZspMainWidget(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }

    QueueStatus getQueueInfo(const QString &) const
    {
        return QueueStatus();
    }
};
