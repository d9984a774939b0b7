/* Stands in for src/3rdparty/wintab/wintab.h, which Debian's qt6-base
   source leaves out: Wine's LGPL wintab.h (copied beside this file as
   wine_wintab.h) plus the two macros it and Qt expect from their own
   headers. */
#ifndef LANMO_WINTAB_SHIM_H
#define LANMO_WINTAB_SHIM_H

#include <windows.h>

#ifndef DECL_WINELIB_TYPE_AW
#ifdef UNICODE
#define DECL_WINELIB_TYPE_AW(type) typedef type##W type;
#else
#define DECL_WINELIB_TYPE_AW(type) typedef type##A type;
#endif
#endif

#include "wine_wintab.h"

/* The calling convention Wacom's header names API. */
#ifndef API
#define API WINAPI
#endif

#endif
