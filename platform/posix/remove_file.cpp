/*
 * Deletes a directory entry only after checking that the entry itself, not a link's target, is a
 * regular file; a missing name also gives false.
 */
#include "platform/remove_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace platform {

bool removeFileIn(const Folder& folder, std::string_view name)
{
    if (!folder.isOpen())
        return false;
    const int at = static_cast<int>(folder.native());
    const std::string bare(name);
    struct stat info {};
    if (::fstatat(at, bare.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        return false;
    return ::unlinkat(at, bare.c_str(), 0) == 0;
}

} // namespace platform
