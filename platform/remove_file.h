#pragma once
// Removes a file this program wrote and no longer needs (a piece of data past
// the last one), by the pages' rule: only a regular file is touched; a link,
// a folder or anything else in its place is left as it is.

#include "platform/folder.h"

#include <string_view>

namespace platform {

// True when `name` in `folder` was a regular file and is gone.
bool removeFileIn(const Folder& folder, std::string_view name);

} // namespace platform
