/*
 * Saves bytes as a named file in a folder, replacing one already there; a full path is first cut
 * at its last separator.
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
    const std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) {
        saveBytesIn(Folder::open("."), path, bytes, path);
        return;
    }
    // "C:\name": the folder is the drive's root, separator and all.
    const bool root = cut == 2 && path[1] == ':';
    // "C:\a.txt" opens "C:\", while "C:\d\a.txt" opens "C:\d".
    saveBytesIn(Folder::open(path.substr(0, root ? cut + 1 : cut)), path.substr(cut + 1), bytes, path);
}

} // namespace platform
