#include "OsalProcessLiveness.h"

#include "OsalProcessLivenessBackend.h"

OsalProcessLiveness::OsalProcessLiveness()
    : m_backend(OsalProcessLivenessBackend::create())
{
}

OsalProcessLiveness::~OsalProcessLiveness() = default;

bool OsalProcessLiveness::isAlive(qint64 pid) const
{
    return m_backend ? m_backend->isAlive(pid) : false;
}
