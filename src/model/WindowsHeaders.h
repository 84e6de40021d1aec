#pragma once

// <windows.h> for the few Windows-only parts of the program: without its rarely used parts, and
// without the macros that would rename the program's own names: min and max (std::min,
// std::numeric_limits<T>::max) and FormatMessage (Host::FormatMessage would become
// FormatMessageA in some files only, and fail to link). Call the Win32 function as
// FormatMessageW. Elsewhere this header is empty.

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef FormatMessage
#endif
