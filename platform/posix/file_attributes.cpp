#include "platform/file_attributes.h"

#include "platform/folder.h"
#include "platform/posix/retry.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace platform {
namespace {

// A path too long for the system to take whole: its folder is opened a name at
// a time and the last name asked there.
int statLongPath(const std::string& path, struct stat& info)
{
    const std::size_t cut = path.find_last_not_of('/');
    const std::size_t slash = cut == std::string::npos ? std::string::npos : path.rfind('/', cut);
    if (slash == std::string::npos)
        return -1;
    const Folder folder = Folder::open(slash == 0 ? std::string("/") : path.substr(0, slash));
    if (!folder.isOpen())
        return -1;
    const std::string name = path.substr(slash + 1, cut - slash);
    return retryInterrupted([&] { return ::fstatat(static_cast<int>(folder.native()), name.c_str(), &info, 0); });
}

} // namespace

std::uint32_t getFileAttributes(const std::string& path)
{
    struct stat info {};
    if (path.empty())
        return kInvalidFileAttributes;
    if (retryInterrupted([&] { return ::stat(path.c_str(), &info); }) != 0 && (errno != ENAMETOOLONG || statLongPath(path, info) != 0))
        return kInvalidFileAttributes;
    return S_ISDIR(info.st_mode) ? kAttributeDirectory : kAttributeNormal;
}

} // namespace platform
