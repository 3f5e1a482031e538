/* Failure injection for one run of a program: preloaded (LD_PRELOAD), it makes
 * the N-th call of one kind fail with a chosen error, and passes every other
 * call on. The environment says which:
 *   FAIL_NTH_KIND   open | mkdirat | write | rename | stat | getdents
 *   FAIL_NTH_N      which call of that kind fails (1 for the first)
 *   FAIL_NTH_ERRNO  the error, as a number
 *   FAIL_NTH_COUNT  a file to which, at exit, the calls of each kind are
 *                   counted, one "kind count" line each
 * Writes to standard input, output and error are never failed nor counted:
 * what the program says about a failure is what is under test.
 * A folder is read through readdir, which is what fails for "getdents" (the
 * system call inside the C library cannot be reached from here). */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum kind { OPEN, MKDIRAT, WRITE, RENAME, STAT, GETDENTS, KINDS };
static const char *const kind_names[KINDS] = {"open", "mkdirat", "write", "rename", "stat", "getdents"};

static atomic_long calls[KINDS];
static int failing = -1;
static long fail_at;
static int fail_errno;

__attribute__((constructor)) static void read_settings(void)
{
    const char *kind = getenv("FAIL_NTH_KIND");
    const char *n = getenv("FAIL_NTH_N");
    const char *error = getenv("FAIL_NTH_ERRNO");
    if (kind == NULL || n == NULL || error == NULL)
        return;
    for (int k = 0; k < KINDS; ++k)
        if (strcmp(kind, kind_names[k]) == 0)
            failing = k;
    fail_at = atol(n);
    fail_errno = atoi(error);
}

__attribute__((destructor)) static void write_counts(void)
{
    const char *path = getenv("FAIL_NTH_COUNT");
    if (path == NULL)
        return;
    FILE *out = fopen(path, "w");
    if (out == NULL)
        return;
    for (int k = 0; k < KINDS; ++k)
        fprintf(out, "%s %ld\n", kind_names[k], atomic_load(&calls[k]));
    fclose(out);
}

/* Counts a call; true when this one is to fail (errno then set). */
static int fails(enum kind kind)
{
    const long number = atomic_fetch_add(&calls[kind], 1) + 1;
    if ((int)kind != failing || number != fail_at)
        return 0;
    errno = fail_errno;
    return 1;
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static mode_t mode_of(int flags, va_list more)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? (mode_t)va_arg(more, int) : 0;
}

#define OPEN_LIKE(name, ...)                                                                       \
    int name(__VA_ARGS__, int flags, ...)                                                          \
    {                                                                                              \
        va_list more;                                                                              \
        va_start(more, flags);                                                                     \
        const mode_t mode = mode_of(flags, more);                                                  \
        va_end(more);                                                                              \
        if (fails(OPEN))                                                                           \
            return -1;                                                                             \
        return CALL_##name;                                                                        \
    }

#define CALL_open NEXT(open)(path, flags, mode)
#define CALL_open64 NEXT(open64)(path, flags, mode)
#define CALL_openat NEXT(openat)(at, path, flags, mode)
#define CALL_openat64 NEXT(openat64)(at, path, flags, mode)
OPEN_LIKE(open, const char *path)
OPEN_LIKE(open64, const char *path)
OPEN_LIKE(openat, int at, const char *path)
OPEN_LIKE(openat64, int at, const char *path)

int mkdir(const char *path, mode_t mode)
{
    return fails(MKDIRAT) ? -1 : NEXT(mkdir)(path, mode);
}

int mkdirat(int at, const char *path, mode_t mode)
{
    return fails(MKDIRAT) ? -1 : NEXT(mkdirat)(at, path, mode);
}

ssize_t write(int fd, const void *bytes, size_t size)
{
    if (fd > 2 && fails(WRITE))
        return -1;
    return NEXT(write)(fd, bytes, size);
}

int rename(const char *from, const char *to)
{
    return fails(RENAME) ? -1 : NEXT(rename)(from, to);
}

int renameat(int from_at, const char *from, int to_at, const char *to)
{
    return fails(RENAME) ? -1 : NEXT(renameat)(from_at, from, to_at, to);
}

int renameat2(int from_at, const char *from, int to_at, const char *to, unsigned int flags)
{
    return fails(RENAME) ? -1 : NEXT(renameat2)(from_at, from, to_at, to, flags);
}

int stat(const char *path, struct stat *info)
{
    return fails(STAT) ? -1 : NEXT(stat)(path, info);
}

int stat64(const char *path, struct stat64 *info)
{
    return fails(STAT) ? -1 : NEXT(stat64)(path, info);
}

int lstat(const char *path, struct stat *info)
{
    return fails(STAT) ? -1 : NEXT(lstat)(path, info);
}

int lstat64(const char *path, struct stat64 *info)
{
    return fails(STAT) ? -1 : NEXT(lstat64)(path, info);
}

int fstat(int fd, struct stat *info)
{
    return fails(STAT) ? -1 : NEXT(fstat)(fd, info);
}

int fstat64(int fd, struct stat64 *info)
{
    return fails(STAT) ? -1 : NEXT(fstat64)(fd, info);
}

int fstatat(int at, const char *path, struct stat *info, int flags)
{
    return fails(STAT) ? -1 : NEXT(fstatat)(at, path, info, flags);
}

int fstatat64(int at, const char *path, struct stat64 *info, int flags)
{
    return fails(STAT) ? -1 : NEXT(fstatat64)(at, path, info, flags);
}

int statx(int at, const char *path, int flags, unsigned int mask, struct statx *info)
{
    return fails(STAT) ? -1 : NEXT(statx)(at, path, flags, mask, info);
}

struct dirent *readdir(DIR *folder)
{
    return fails(GETDENTS) ? NULL : NEXT(readdir)(folder);
}

struct dirent64 *readdir64(DIR *folder)
{
    return fails(GETDENTS) ? NULL : NEXT(readdir64)(folder);
}
