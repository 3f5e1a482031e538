/*
 * Saves bytes already in memory by handing them to saveFile with the Replace choice.
 */
#include "platform/create_file.h"

#include "platform/streamed_save.h"

namespace platform {

void saveBytesIn(const Folder& folder, std::string_view name, std::string_view bytes,
                 const std::string& shownPath)
{
    saveFile(folder, name, bytes, shownPath, Existing::Replace);
}

} // namespace platform
