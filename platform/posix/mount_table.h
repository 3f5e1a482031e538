#pragma once
// The mount table's entry for the file system a path lies on, read through
// libmount (which also decodes the table's escapes, so mount points holding
// spaces are found): what both the device's kind and the volume's label start
// from.

#include <sys/types.h>

#include <string>

namespace platform::posix {

struct Mount {
    std::string point;
    std::string type;   // the kernel's name of the file system ("ext4", "fuse.sshfs")
    std::string source; // what was mounted: a device, a share, an image file, a name
};

// The entry of the longest mount point that holds `path` (as the caller
// resolved it) and is of device `dev`; false when none is.
bool mountOf(const std::string& path, dev_t dev, Mount& found);

} // namespace platform::posix
