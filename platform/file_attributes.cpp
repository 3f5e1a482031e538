/*
 * Reduces one stat call to folder, anything else, or failure.
 */
#include "platform/file_attributes.h"

#include <sys/stat.h>

namespace platform {

std::uint32_t getFileAttributes(const std::string& path)
{
    struct stat info {};
    // An empty path fails without a system call.
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return kInvalidFileAttributes;
    return S_ISDIR(info.st_mode) ? kAttributeDirectory : kAttributeNormal;
}

} // namespace platform
