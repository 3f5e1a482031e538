#pragma once
// Attribute query in the form the engine expects: a bit set, with all bits set
// meaning the query failed. Links are followed, so a link to a folder is a folder
// and a dangling link fails.

#include <cstdint>
#include <string>

namespace platform {

inline constexpr std::uint32_t kInvalidFileAttributes = 0xFFFFFFFFu;
inline constexpr std::uint32_t kAttributeDirectory = 0x10u;
inline constexpr std::uint32_t kAttributeNormal = 0x80u;

std::uint32_t getFileAttributes(const std::string& path);

// Whether `path` names a folder that exists (or a link to one).
inline bool isExistingFolder(const std::string& path)
{
    const std::uint32_t attributes = getFileAttributes(path);
    return attributes != kInvalidFileAttributes && (attributes & kAttributeDirectory) != 0;
}

} // namespace platform
