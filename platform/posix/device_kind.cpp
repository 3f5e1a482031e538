// Linux tells a device's kind through sysfs: /sys/dev/block/MAJOR:MINOR leads
// to the block device (or its partition), whose queue says whether it is
// rotational; a loop device names the file behind it, and a RAID or
// device-mapper volume the devices under it. File systems without a device
// of their own (network shares, tmpfs, btrfs's anonymous devices) are found
// in the mount table.

#include "platform/device_kind.h"
#include "platform/posix/mount_table.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>

namespace platform {
namespace {

// How many loop devices and volumes deep the search goes: each step may lead
// to another, and a loop over a file on itself must end.
constexpr int kMostSteps = 8;

std::string firstLine(const std::string& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

bool exists(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

std::string realPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                names.emplace_back(name);
        }
        ::closedir(dir);
    }
    return names;
}

// Of several devices under one volume, the one that costs most decides.
DeviceKind slowest(DeviceKind a, DeviceKind b)
{
    const auto rank = [](DeviceKind kind) {
        switch (kind) {
        case DeviceKind::Optical:
            return 5;
        case DeviceKind::Rotational:
            return 4;
        case DeviceKind::Network:
            return 3;
        case DeviceKind::Unknown:
            return 2;
        case DeviceKind::SolidState:
            return 1;
        case DeviceKind::Memory:
            return 0;
        }
        return 2;
    };
    return rank(a) >= rank(b) ? a : b;
}

DeviceKind kindOfPath(const std::string& path, int steps);

// The block device whose sysfs folder is `device` (a disk, or a partition of one).
DeviceKind kindOfBlockDevice(std::string device, int steps)
{
    if (device.empty() || steps > kMostSteps)
        return DeviceKind::Unknown;
    if (exists(device + "/partition"))
        device = device.substr(0, device.rfind('/'));
    const std::string name = device.substr(device.rfind('/') + 1);
    if (name.starts_with("sr") || firstLine(device + "/device/type") == "5")
        return DeviceKind::Optical; // SCSI type 5: a CD-ROM
    if (name.starts_with("loop")) {
        const std::string backing = firstLine(device + "/loop/backing_file");
        if (backing.empty())
            return DeviceKind::Unknown;
        return kindOfPath(backing, steps + 1);
    }
    if (name.starts_with("zram") || name.starts_with("ram"))
        return DeviceKind::Memory;
    // A RAID or device-mapper volume costs what the devices under it cost.
    const std::vector<std::string> under = entriesOf(device + "/slaves");
    if (!under.empty()) {
        DeviceKind kind = DeviceKind::Memory;
        for (const std::string& slave : under)
            kind = slowest(kind, kindOfBlockDevice(realPath(device + "/slaves/" + slave), steps + 1));
        return kind;
    }
    const std::string rotational = firstLine(device + "/queue/rotational");
    if (rotational == "1")
        return DeviceKind::Rotational;
    if (rotational == "0")
        return DeviceKind::SolidState;
    return DeviceKind::Unknown;
}

DeviceKind kindOfFileSystem(const std::string& path, dev_t dev, int steps)
{
    posix::Mount mount;
    if (!posix::mountOf(path, dev, mount))
        return DeviceKind::Unknown;
    static const std::set<std::string_view> kNetwork = {
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "afs", "ceph", "glusterfs", "fuse.sshfs",
        "fuse.rclone", "davfs", "fuse.davfs2"};
    static const std::set<std::string_view> kMemory = {"tmpfs", "ramfs", "devtmpfs"};
    static const std::set<std::string_view> kOptical = {"iso9660", "udf"};
    if (kNetwork.contains(mount.type))
        return DeviceKind::Network;
    if (kMemory.contains(mount.type))
        return DeviceKind::Memory;
    // A file system on a device the anonymous number hides (btrfs, and
    // others that span devices): the device the mount table names.
    if (mount.source.starts_with("/dev/")) {
        struct stat status {};
        if (::stat(mount.source.c_str(), &status) == 0 && S_ISBLK(status.st_mode)) {
            const DeviceKind kind = kindOfBlockDevice(
                realPath("/sys/dev/block/" + std::to_string(major(status.st_rdev)) + ":" +
                         std::to_string(minor(status.st_rdev))),
                steps + 1);
            if (kind != DeviceKind::Unknown)
                return kind;
        }
    }
    // A FUSE file system over an image file costs what the image's own disc costs.
    if (mount.source.starts_with("/") && !mount.source.starts_with("/dev/")) {
        const DeviceKind kind = kindOfPath(mount.source, steps + 1);
        if (kind != DeviceKind::Unknown)
            return kind;
    }
    return kOptical.contains(mount.type) ? DeviceKind::Optical : DeviceKind::Unknown;
}

DeviceKind kindOfPath(const std::string& path, int steps)
{
    if (steps > kMostSteps)
        return DeviceKind::Unknown;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return DeviceKind::Unknown;
    const std::string real = realPath(path);
    if (major(status.st_dev) != 0) {
        const DeviceKind kind = kindOfBlockDevice(
            realPath("/sys/dev/block/" + std::to_string(major(status.st_dev)) + ":" +
                     std::to_string(minor(status.st_dev))),
            steps);
        if (kind != DeviceKind::Unknown)
            return kind;
    }
    return kindOfFileSystem(real.empty() ? path : real, status.st_dev, steps);
}

} // namespace

DeviceKind deviceKindOf(const std::string& folder)
{
    return kindOfPath(folder, 0);
}

} // namespace platform
