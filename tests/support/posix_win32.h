// What the tests built for Windows take from POSIX and mingw lacks or spells otherwise;
// force-included into each of them, so that the same test files build for Linux and Windows.
// <windows.h> comes first, lean and without its min and max macros, so that its empty near and
// far macros can be undone before a test names a function near.
#pragma once

#ifdef __cplusplus
#ifndef _USE_MATH_DEFINES
#define _USE_MATH_DEFINES   // M_PI and its kin, which strict C++17 hides
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef near
#undef far

#include <cstdlib>
#include <direct.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

inline int mkdir(const char* path, int /*mode*/)
{
    return _mkdir(path);
}

inline int setenv(const char* name, const char* value, int overwrite)
{
    if (!overwrite && std::getenv(name))
        return 0;
    return _putenv_s(name, value);
}

inline int unsetenv(const char* name)
{
    return _putenv_s(name, "");
}
#endif
