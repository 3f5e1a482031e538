#include "platform/folder_entries.h"

#include "platform/posix/retry.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

struct FolderEntries::State {
    DIR* folder = nullptr;
    int served = 0; // how many of ".", ".." have been handed out
};

namespace {

EntryKind kindOf(unsigned char type)
{
    switch (type) {
    case DT_DIR:
        return EntryKind::Folder;
    case DT_UNKNOWN:
    case DT_LNK:
        return EntryKind::Unknown;
    default:
        return EntryKind::Other;
    }
}

bool isDotEntry(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

FolderEntries::FolderEntries(const Folder& folder)
{
    if (!folder.isOpen()) {
        error_ = folder.error();
        return;
    }
    // The stream gets a descriptor of its own, opened for reading (the folder's
    // handle may only stand for it), so the folder stays usable for opening
    // and querying the entries while they are read.
    const int fd = retryInterrupted(
        [&] { return ::openat(static_cast<int>(folder.native()), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    DIR* stream = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (stream == nullptr) {
        error_ = {errno, std::generic_category()};
        if (fd >= 0)
            ::close(fd);
        return;
    }
    state_ = std::make_unique<State>();
    state_->folder = stream;
}

FolderEntries::~FolderEntries()
{
    if (state_)
        ::closedir(state_->folder);
}

bool FolderEntries::next(FindData& data)
{
    if (!state_)
        return false;
    if (state_->served < 2) {
        ++state_->served;
        data.fileName.assign(static_cast<std::size_t>(state_->served), '.');
        data.kind = EntryKind::Folder;
        return true;
    }
    // The real "." and ".." were served first, wherever readdir puts them.
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(state_->folder);
        if (entry == nullptr) {
            // Nothing was read: the stream stands where it stood.
            if (errno == EINTR)
                continue;
            if (errno != 0)
                error_ = {errno, std::generic_category()};
            return false;
        }
        if (isDotEntry(entry->d_name))
            continue;
        data.fileName.assign(entry->d_name, std::strlen(entry->d_name));
        data.kind = kindOf(entry->d_type);
        return true;
    }
}

} // namespace platform
