#include "pages/given_folder.h"

#include "platform/file_attributes.h"
#include "platform/path.h"

namespace given_folder {
std::string fromArgument(std::string_view argument, std::string_view currentFolder)
{
    std::string given(argument);
#ifdef _WIN32
    if (!given.empty() && given.back() == '"')
        given.back() = '\\';
#endif
    // A NUL cannot be part of a name: the path would end early.
    if (given.empty() || given.find('\0') != std::string::npos)
        return {};
    std::string folder = platform::absoluteFolderPath(given, currentFolder);
    return platform::isExistingFolder(folder) ? folder : std::string();
}

std::string rememberedDestination(std::string_view stored)
{
    std::string folder(stored);
    if (folder.empty() || folder.find('\0') != std::string::npos)
        return {};
    // Only a path that needs no working folder to mean something.
    if (platform::absoluteFolderPath(folder, "") != folder || !platform::isExistingFolder(folder))
        return {};
    return folder;
}

} // namespace given_folder
