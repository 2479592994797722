// Lives in the engine thread so that a queued shutdown request reaches that thread.
#pragma once

#include <QtCore/QObject>

class SlotListener : public QObject
{
    Q_OBJECT
public:
    SlotListener() = default;

Q_SIGNALS:
    void requestInternalShutdown();

public Q_SLOTS:
    void shutdown();
};
