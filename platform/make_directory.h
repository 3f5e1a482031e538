#pragma once
// Creates one folder level. Never raises: returns 0 or the system's error code,
// which the engine ignores (a failure shows up at the first save into it).

#include <string>

namespace platform {

int makeDirectory(const std::string& path);

} // namespace platform
