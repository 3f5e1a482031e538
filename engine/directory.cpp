#include "engine/directory.h"

#include "platform/file_attributes.h"
#include "platform/path.h"

namespace oslink {

directory::directory(const std::string& path)
{
    const std::uint32_t attributes = platform::getFileAttributes(path);
    if (attributes == platform::kInvalidFileAttributes)
        return;
    std::string pattern = path;
    if (!pattern.empty() && pattern.back() != platform::kPathSeparator)
        pattern.push_back(platform::kPathSeparator);
    pattern.push_back('*');
    handle = platform::findFirstFile(pattern, found_);
    if (handle != platform::kInvalidFindHandle)
        current = found_.fileName;
}

directory::~directory()
{
    if (handle != platform::kInvalidFindHandle)
        platform::findClose(handle);
}

bool directory::next()
{
    advanced = platform::findNextFile(handle, found_);
    if (advanced)
        current.swap(found_.fileName);
    return advanced;
}

} // namespace oslink
