#pragma once

// PARAMORPH_ADDRESS_SANITIZER is defined when the program is built with the address sanitizer
// (GCC says so with __SANITIZE_ADDRESS__, Clang through __has_feature). Memory tuning that
// would hide blocks from it is left out then.
#if defined(__SANITIZE_ADDRESS__)
#define PARAMORPH_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PARAMORPH_ADDRESS_SANITIZER 1
#endif
#endif
