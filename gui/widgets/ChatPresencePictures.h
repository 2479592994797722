#pragma once

#include "LinkoraEnums.h"

#include <QtCore/QString>

// The pictures of the chat presences, one for ready (online and available),
// away, busy, unavailable and offline (every other value).
namespace ChatPresencePictures
{
constexpr int count = 5;
// The picture slot of a presence, 0 to count - 1.
int indexOf(int presence);
QString path(int index);
} // namespace ChatPresencePictures
