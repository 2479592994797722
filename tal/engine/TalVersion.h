// Version texts of the voice engine.
#pragma once

#include <QtCore/QString>

namespace tal
{
// Short source revision the library was built from ("unknown" outside a git checkout).
QString getTalSourceRevision();
} // namespace tal
