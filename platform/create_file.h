#pragma once
// The save of a whole file. An existing file is replaced only once the new one
// is complete: the bytes go to a temporary file in the same folder, renamed
// over it at the end and removed on any failure, so the old file or the new
// one is there, never a part. A file not there yet is written in place and
// removed again unless written whole.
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

} // namespace platform
