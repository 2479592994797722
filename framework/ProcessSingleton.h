#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <memory>

class QSharedMemory;

// Single-instance guard: keeps the holder's process id in a named shared-memory
// segment. Throws ProcessSingletonAlreadyInUseException from the constructor
// when a live process holds the key; a stale id is taken over.
class ProcessSingleton
{
public:
    explicit ProcessSingleton(const QString &key);
    ~ProcessSingleton();

    ProcessSingleton(const ProcessSingleton &) = delete;
    ProcessSingleton &operator=(const ProcessSingleton &) = delete;

    bool alreadyInUse() const;
    qint64 readProcessPidFromShMem() const;
    void writeProcessPidToShMem(qint64 pid) const;

    static constexpr int SegmentSize = 1024;

private:
    QString m_key;
    std::unique_ptr<QSharedMemory> m_shmem;
    bool m_usable;
    bool m_heldByOther;
};
