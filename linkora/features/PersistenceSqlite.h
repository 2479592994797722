// The local store on an SQLite file, keyed by the user's extension.
#pragma once

#include "Persistence.h"

class PersistenceSqlite : public Persistence
{
public:
    PersistenceSqlite(const QString &filePath, const QString &key);
    ~PersistenceSqlite() override;

    const Cdr &getCdr() override;
    void saveCdr(const Cdr &cdr) override;
    const QString &lastCdrEntryUid() const override;

private:
    QString m_filePath;
    QString m_key;
    Cdr m_cdr;
    QString m_lastCdrEntryUid;
};
