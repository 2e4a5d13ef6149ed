// Shared basics of the handheld stand-ins: calling convention and layout checks.
#pragma once
#include <windows.h>

#define PALM_CALL __cdecl

// Layout checks that hold only where pointers are 32 bits wide (the i686 build).
#if defined(KW_I686) || defined(_M_IX86) || defined(__i386__)
#define PALM_LAYOUT32 1
#define PALM_OFFSET32(type, member, off) static_assert(offsetof(type, member) == (off), #type "::" #member)
#define PALM_SIZE32(type, size) static_assert(sizeof(type) == (size), "sizeof " #type)
#else
#define PALM_OFFSET32(type, member, off)
#define PALM_SIZE32(type, size)
#endif
