#pragma once

#include <QtCore/QtGlobal>

#include <memory>

// Platform probe behind OsalProcessLiveness; one implementation per platform.
class OsalProcessLivenessBackend
{
public:
    virtual ~OsalProcessLivenessBackend() = default;
    virtual bool isAlive(qint64 pid) const = 0;

    // The backend of this platform, or null where the platform has none.
    static std::unique_ptr<OsalProcessLivenessBackend> create();
};
