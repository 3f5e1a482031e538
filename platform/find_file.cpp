/*
 * Runs a folder search over a POSIX directory stream, kept in a heap-allocated Search whose
 * address serves as the handle. findFirstFile creates it, findNextFile and findDetails work
 * through it, and findClose frees it, after which the handle must not be used again. The served
 * count, not the stream, decides when the two dot entries are given out.
 */
#include "platform/find_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <string_view>

namespace platform {
namespace {

struct Search {
    DIR* folder = nullptr;
    int served = 0; // how many of ".", ".." have been handed out
};

Search* toSearch(FindHandle handle)
{
    return reinterpret_cast<Search*>(handle);
}

EntryKind kindOf(unsigned char type)
{
    switch (type) {
    case DT_DIR:
        return EntryKind::Folder;
    // A link's own type does not say whether its target is a folder.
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

// The folder to open: the pattern without its final "*".
std::string folderOf(const std::string& pattern)
{
    std::string_view folder = pattern;
    if (!folder.empty() && folder.back() == '*')
        folder.remove_suffix(1);
    return folder.empty() ? std::string(".") : std::string(folder);
}

} // namespace

FindHandle findFirstFile(const std::string& pattern, FindData& data)
{
    DIR* folder = ::opendir(folderOf(pattern).c_str());
    if (folder == nullptr)
        return kInvalidFindHandle;
    // The count starts at 1 because "." is filled in here, before anything is read from the
    // stream.
    auto* search = new Search{folder, 1};
    data.fileName.assign(1, '.'); // not = ".": GCC 12 at -O3 warns falsely (-Wrestrict)
    data.kind = EntryKind::Folder;
    return reinterpret_cast<FindHandle>(search);
}

bool findNextFile(FindHandle handle, FindData& data)
{
    if (handle == kInvalidFindHandle || handle == 0)
        return false;
    Search* search = toSearch(handle);
    if (search->served == 1) {
        search->served = 2;
        data.fileName.assign(2, '.');
        data.kind = EntryKind::Folder;
        return true;
    }
    // The real "." and ".." were served first, wherever readdir puts them.
    while (const dirent* entry = ::readdir(search->folder)) {
        if (isDotEntry(entry->d_name))
            continue;
        data.fileName.assign(entry->d_name, std::strlen(entry->d_name));
        data.kind = kindOf(entry->d_type);
        return true;
    }
    // A null from readdir means the end or a read error; both give false here.
    return false;
}

void findClose(FindHandle handle)
{
    if (handle == kInvalidFindHandle || handle == 0)
        return;
    Search* search = toSearch(handle);
    ::closedir(search->folder);
    // Freed last, since the stream pointer closed above is stored in it.
    delete search;
}

bool findDetails(FindHandle handle, const std::string& name, FileDetails& details)
{
    if (handle == kInvalidFindHandle || handle == 0 || isDotEntry(name.c_str()))
        return false;
    struct stat info {};
    // The flags value 0 makes fstatat follow links, so a dangling link fails and leaves the
    // details unchanged.
    if (::fstatat(::dirfd(toSearch(handle)->folder), name.c_str(), &info, 0) != 0)
        return false;
    details.isFolder = S_ISDIR(info.st_mode);
    details.size = static_cast<std::uint64_t>(info.st_size);
    details.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    return true;
}

} // namespace platform
