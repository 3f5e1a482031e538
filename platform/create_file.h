#pragma once
// The save of a whole file. The bytes go to a temporary file in the same
// folder, which replaces the file only once it is complete and is removed on
// any failure, so a reader finds the old file or the new one, never a part.
// Something other than a regular file where the file goes (a link, a folder,
// a FIFO, a device) is never opened or replaced.
//
// Raises EFCreateError ("Cannot create file PATH") when the file cannot be
// made and EFWriteError ("Cannot write file PATH") when it cannot be written
// whole; the system's reason travels beside the message.

#include "platform/folder.h"

#include <string>
#include <string_view>

namespace platform {

// Saves `bytes` as `name` inside `folder`; `shownPath` is the path messages
// give. A closed `folder` raises EFCreateError with the folder's error.
void saveBytesIn(const Folder& folder, std::string_view name, std::string_view bytes,
                 const std::string& shownPath);

// The same for a path: its folder is opened, links followed.
void saveBytesToFile(const std::string& path, std::string_view bytes);

} // namespace platform
