/*
 * Saves bytes under a name in an open folder, asking for an existing file to be replaced; a full
 * path is split first.
 */
#include "platform/create_file.h"

#include "platform/streamed_save.h"

namespace platform {

void saveBytesIn(const Folder& folder, std::string_view name, std::string_view bytes,
                 const std::string& shownPath)
{
    saveFile(folder, name, bytes, shownPath, Existing::Replace);
}

void saveBytesToFile(const std::string& path, std::string_view bytes)
{
    const std::size_t cut = path.rfind('/');
    // "a.txt" gives "." and "a.txt", "/a.txt" gives "/" and "a.txt", "d/a.txt" gives "d" and
    // "a.txt".
    const std::string folder =
        cut == std::string::npos ? std::string(".") : cut == 0 ? std::string("/") : path.substr(0, cut);
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    saveBytesIn(Folder::open(folder), name, bytes, path);
}

} // namespace platform
