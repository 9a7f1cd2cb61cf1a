#pragma once

#include <QtCore/qglobal.h>

#if defined(WINKLIGHT_LIBRARY)
#define WINKLIGHT_EXPORT Q_DECL_EXPORT
#else
#define WINKLIGHT_EXPORT Q_DECL_IMPORT
#endif
