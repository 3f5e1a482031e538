/*
 * Moves through a folder's entries one name at a time, copying the first and swapping in the later
 * ones.
 */
#include "engine/directory.h"

namespace oslink {

// owned_ is declared before handle, so it opens first and closes last.
directory::directory(const std::string& path)
    : owned_(platform::Folder::open(path)), handle(owned_)
{
    if (handle.next(found_))
        current = found_.fileName;
}

directory::directory(const platform::Folder& folder) : handle(folder)
{
    if (handle.next(found_))
        current = found_.fileName;
}

bool directory::next()
{
    advanced = handle.next(found_);
    if (advanced)
        current.swap(found_.fileName);
    return advanced;
}

} // namespace oslink
