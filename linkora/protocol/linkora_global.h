// Export macro of liblinkora. The library is built with hidden visibility;
// only what carries LINKORA_EXPORT is visible to the program.
#pragma once

#include <QtCore/qglobal.h>

#if defined(LINKORA_BUILD)
#define LINKORA_EXPORT Q_DECL_EXPORT
#else
#define LINKORA_EXPORT Q_DECL_IMPORT
#endif
