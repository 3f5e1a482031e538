#pragma once
// Names as a case-blind file system compares them: each character mapped to
// its simple upper case, one character to one, as the upper-case tables of
// FAT, exFAT and NTFS do. Bytes that are not UTF-8 stay as they are.

#include <string>
#include <string_view>

namespace platform {

std::string upperCase(std::string_view name);

} // namespace platform
