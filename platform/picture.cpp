/*
 * Hands a picture's stored bytes to the whole-file save, by full path or by name inside an open
 * folder.
 */
#include "platform/picture.h"

#include "platform/create_file.h"
#include "platform/folder.h"

namespace platform {

void Picture::saveToFile(const std::string& path) const
{
    saveBytesToFile(path, bytes_);
}

void Picture::saveIn(const Folder& folder, std::string_view name, const std::string& shownPath) const
{
    saveBytesIn(folder, name, bytes_, shownPath);
}

} // namespace platform
