// Export macro of libtal. The library is built with hidden visibility;
// only what carries TAL_EXPORT is visible to the program.
#pragma once

#include <QtCore/qglobal.h>

#if defined(TAL_BUILD)
#define TAL_EXPORT Q_DECL_EXPORT
#else
#define TAL_EXPORT Q_DECL_IMPORT
#endif
