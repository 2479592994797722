// The call-record set handed around as one value, in the order received.
#pragma once

#include "CdrEntry.h"

#include <QtCore/QMetaType>

class Cdr : public CdrEntryList
{
};

Q_DECLARE_METATYPE(Cdr)
