#pragma once
// The volume a folder lies on, as the system reports it: what a listing
// records so that, years later, the disc or drive it was made from can be
// found again. Whatever the system cannot tell (a share without a label, a
// device this user may not read) stays empty, never guessed; a query of the
// folder itself that fails is told as such.

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

namespace platform {

struct VolumeInfo {
    std::string label;      // the file system's label
    std::string id;         // its UUID or serial number, as the system's tools print it
    std::string fileSystem; // its type ("ext4", "vfat", "NTFS")
    std::optional<std::uint64_t> totalBytes;
    std::optional<std::uint64_t> freeBytes; // free to this user
    // Why the folder's own space or place could not be queried, if it could
    // not: what depends on it is then missing for that reason, not because
    // the volume has none.
    std::error_code failure;
    friend bool operator==(const VolumeInfo&, const VolumeInfo&) = default;
};

VolumeInfo volumeOf(const std::string& folderPath);

} // namespace platform
