// Included first in every file of the browser build: what its libc lacks.
#pragma once
#ifdef __cplusplus
#include <cerrno>
#include <cstdio>
#else
#include <errno.h>
#include <stdio.h>
#endif

// No renameat2: callers fall back to a look-then-rename, as on a file system
// without the flag.
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
static inline int renameat2(int, const char*, int, const char*, unsigned) {
    errno = ENOSYS;
    return -1;
}
#endif
