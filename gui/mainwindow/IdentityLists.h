#pragma once

#include "IdentityEntry.h"

#include <QtCore/QString>

// Every field equal: strings exactly, codecs in their order.
bool identityEntriesEqual(const IdentityEntry &a, const IdentityEntry &b);
// The same entries in any order, each counted as often as it occurs, so that
// two entries of one name do not make every refresh a change.
bool identityListsEqual(const IdentityList &a, const IdentityList &b);
bool identityListHasName(const IdentityList &list, const QString &name);
