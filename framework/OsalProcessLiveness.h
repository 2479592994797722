#pragma once

#include <QtCore/QtGlobal>

#include <memory>

class OsalProcessLivenessBackend;

// Tells whether a process id belongs to a running process.
class OsalProcessLiveness
{
public:
    OsalProcessLiveness();
    ~OsalProcessLiveness();

    // False when the platform has no backend.
    bool isAlive(qint64 pid) const;

private:
    std::unique_ptr<OsalProcessLivenessBackend> m_backend;
};
