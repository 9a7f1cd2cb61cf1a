#pragma once

#include <QtCore/qglobal.h>

#if defined(BEVELKIT_LIBRARY)
#define BEVELKIT_EXPORT Q_DECL_EXPORT
#else
#define BEVELKIT_EXPORT Q_DECL_IMPORT
#endif
