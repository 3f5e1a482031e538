#pragma once
// Create-always save of a whole file in one write: replaces an existing file,
// raises EFCreateError with the path as given when the file cannot be created.

#include <string>
#include <string_view>

namespace platform {

void saveBytesToFile(const std::string& path, std::string_view bytes);

} // namespace platform
