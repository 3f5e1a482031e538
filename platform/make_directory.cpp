/*
 * Makes one folder with mkdir; an existing one gives EEXIST.
 */
#include "platform/make_directory.h"

#include <sys/stat.h>

#include <cerrno>

namespace platform {

int makeDirectory(const std::string& path)
{
    return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
}

} // namespace platform
