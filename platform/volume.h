#pragma once
// The volume a folder lies on, as the system reports it: what a listing
// records so that, years later, the disc or drive it was made from can be
// found again. Whatever the system cannot tell (a share without a label, a
// device this user may not read) stays empty, never guessed.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct VolumeInfo {
    std::string label;      // the file system's label
    std::string id;         // its UUID or serial number, as the system's tools print it
    std::string fileSystem; // its type ("ext4", "vfat", "NTFS")
    std::optional<std::uint64_t> totalBytes;
    std::optional<std::uint64_t> freeBytes; // free to this user
    friend bool operator==(const VolumeInfo&, const VolumeInfo&) = default;
};

VolumeInfo volumeOf(const std::string& folderPath);

} // namespace platform
