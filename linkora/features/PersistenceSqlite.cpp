#include "PersistenceSqlite.h"

// The store is not built yet: it holds nothing and keeps nothing.

PersistenceSqlite::PersistenceSqlite(const QString &filePath, const QString &key)
    : m_filePath(filePath)
    , m_key(key)
{
}

PersistenceSqlite::~PersistenceSqlite() = default;

const Cdr &PersistenceSqlite::getCdr()
{
    return m_cdr;
}

void PersistenceSqlite::saveCdr(const Cdr &)
{
}

const QString &PersistenceSqlite::lastCdrEntryUid() const
{
    return m_lastCdrEntryUid;
}
