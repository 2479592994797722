// The library's local store of call history, phonebooks and SMS.
#pragma once

#include "CdrEntry.h"

#include <QtCore/QString>

class Persistence
{
public:
    virtual ~Persistence();

    // The user's call records, ordered by entry uid.
    virtual const Cdr &getCdr() = 0;
    virtual void saveCdr(const Cdr &cdr) = 0;
    // The uid of the user's newest stored record; empty while there is none.
    virtual const QString &lastCdrEntryUid() const = 0;
};
