#include "ProcessSingleton.h"

#include "OsalProcessLiveness.h"
#include "ProcessSingletonAlreadyInUseException.h"
#include "ProcessSingletonTexts.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QSharedMemory>

#include <cstring>

using namespace ProcessSingletonTexts;

ProcessSingleton::ProcessSingleton(const QString &key)
    : m_key(key)
    , m_shmem(std::make_unique<QSharedMemory>(key))
    , m_usable(false)
    , m_heldByOther(false)
{
    m_usable = m_shmem->create(SegmentSize, QSharedMemory::ReadWrite);
    if (!m_usable && m_shmem->error() == QSharedMemory::AlreadyExists) {
        qDebug() << sigConstructor << segmentExists;
        m_usable = m_shmem->attach(QSharedMemory::ReadWrite);
        qDebug() << attachResult << m_usable;
    }
    // A segment smaller than the pid slot (made by someone else) is not ours to use.
    if (m_usable && m_shmem->size() < static_cast<int>(sizeof(qint64))) {
        m_shmem->detach();
        m_usable = false;
    }

    m_heldByOther = alreadyInUse();
    if (m_heldByOther)
        throw ProcessSingletonAlreadyInUseException();
}

ProcessSingleton::~ProcessSingleton()
{
    if (m_usable && !m_heldByOther)
        writeProcessPidToShMem(0);
    if (m_usable)
        m_shmem->detach();
}

bool ProcessSingleton::alreadyInUse() const
{
    const qint64 ownPid = QCoreApplication::applicationPid();
    if (!m_usable) {
        qDebug() << sigAlreadyInUse << readPid << 0;
        return false;
    }
    // Read, test and claim under one lock, so two copies started together
    // cannot both find the slot free.
    if (!m_shmem->lock())
        return false;
    qint64 pid = 0;
    std::memcpy(&pid, m_shmem->constData(), sizeof pid);
    qDebug() << sigAlreadyInUse << readPid << pid;
    // Our own id in the record is a stale entry whose id the system gave us again.
    const bool inUse = pid != 0 && pid != ownPid && OsalProcessLiveness().isAlive(pid);
    if (!inUse)
        std::memcpy(m_shmem->data(), &ownPid, sizeof ownPid);
    m_shmem->unlock();
    return inUse;
}

qint64 ProcessSingleton::readProcessPidFromShMem() const
{
    if (!m_usable)
        return 0;
    qint64 pid = 0;
    if (m_shmem->lock()) {
        std::memcpy(&pid, m_shmem->constData(), sizeof pid);
        m_shmem->unlock();
    }
    return pid;
}

void ProcessSingleton::writeProcessPidToShMem(qint64 pid) const
{
    if (!m_usable)
        return;
    if (m_shmem->lock()) {
        std::memcpy(m_shmem->data(), &pid, sizeof pid);
        m_shmem->unlock();
    }
}
