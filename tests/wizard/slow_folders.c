/* Preloaded into the wizard by the desktop test, to turn a small source folder
 * into a long run without a huge fixture: reading any folder under
 * ORDIVEX_SLOW_UNDER takes ORDIVEX_SLOW_MICROSECONDS longer per entry, as on a
 * slow drive, which serves one read at a time however many threads ask
 * (so the run stays long with several jobs). Each opening of that folder itself is counted as one line in
 * the file ORDIVEX_OPEN_LOG, which tells the test how many runs there were. */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int isUnder(const char* path)
{
    const char* root = getenv("ORDIVEX_SLOW_UNDER");
    if (root == NULL || *root == '\0')
        return 0;
    const size_t length = strlen(root);
    return strncmp(path, root, length) == 0 && (path[length] == '\0' || path[length] == '/');
}

/* The folder itself, written with or without trailing separators. */
static int isRoot(const char* path)
{
    if (!isUnder(path))
        return 0;
    for (path += strlen(getenv("ORDIVEX_SLOW_UNDER")); *path == '/'; ++path)
        ;
    return *path == '\0';
}

/* The path a folder handle was opened with, as the kernel keeps it. */
static void pathOf(int fd, char* path, size_t size)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, size - 1);
    path[length > 0 ? length : 0] = '\0';
}

static void noteOpened(int fd)
{
    const char* log = getenv("ORDIVEX_OPEN_LOG");
    char path[4096];
    if (log == NULL || getenv("ORDIVEX_SLOW_UNDER") == NULL)
        return;
    pathOf(fd, path, sizeof path);
    if (!isRoot(path))
        return;
    const int out = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (out >= 0) {
        (void)!write(out, "opened\n", 7);
        close(out);
    }
}

static void delay(DIR* folder)
{
    const char* micros = getenv("ORDIVEX_SLOW_MICROSECONDS");
    char path[4096];
    if (micros == NULL)
        return;
    pathOf(dirfd(folder), path, sizeof path);
    if (!isUnder(path))
        return;
    static pthread_mutex_t drive = PTHREAD_MUTEX_INITIALIZER;
    const long us = atol(micros);
    const struct timespec pause = {us / 1000000, (us % 1000000) * 1000};
    pthread_mutex_lock(&drive);
    nanosleep(&pause, NULL);
    pthread_mutex_unlock(&drive);
}

DIR* opendir(const char* path)
{
    DIR* (*real)(const char*) = (DIR * (*)(const char*)) dlsym(RTLD_NEXT, "opendir");
    DIR* folder = real(path);
    if (folder != NULL)
        noteOpened(dirfd(folder));
    return folder;
}

DIR* fdopendir(int fd)
{
    DIR* (*real)(int) = (DIR * (*)(int)) dlsym(RTLD_NEXT, "fdopendir");
    DIR* folder = real(fd);
    if (folder != NULL)
        noteOpened(fd);
    return folder;
}

struct dirent* readdir(DIR* folder)
{
    struct dirent* (*real)(DIR*) = (struct dirent * (*)(DIR*)) dlsym(RTLD_NEXT, "readdir");
    delay(folder);
    return real(folder);
}

struct dirent64* readdir64(DIR* folder)
{
    struct dirent64* (*real)(DIR*) = (struct dirent64 * (*)(DIR*)) dlsym(RTLD_NEXT, "readdir64");
    delay(folder);
    return real(folder);
}
