// Bytes of heap the process has in use: glibc's count after giving back what it can, or under
// AddressSanitizer its allocator's.
#pragma once

#include <QtCore/QtGlobal>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's runtime (GCC installs no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

inline qint64 heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    malloc_trim(0);
    return qint64(mallinfo2().uordblks);
#endif
}
