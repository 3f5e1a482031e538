/*
 * Gathers what can be learned of the volume holding a folder: space from statvfs, then the mount
 * found from the resolved path and device number, then tags read from the mount's block device
 * through libblkid. The stages fill one VolumeInfo, and a later one that fails leaves the sizes
 * already stored, so a result may be partial. A mount not found or a device not probed sets no
 * failure.
 */
#include "platform/volume.h"
#include "platform/posix/mount_table.h"
#include "platform/posix/retry.h"

#include <blkid.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace platform {
namespace {

struct ProbeFree {
    void operator()(blkid_struct_probe* probe) const { blkid_free_probe(probe); }
};

std::string tagOf(blkid_probe probe, const char* tag)
{
    const char* value = nullptr;
    std::size_t length = 0;
    if (blkid_probe_lookup_value(probe, tag, &value, &length) != 0 || value == nullptr)
        return {};
    // The length counts the terminating zero.
    std::string text(value, length > 0 ? length - 1 : 0);
    // "ext4" reported with length 5 gives four characters; text after an inner zero is cut too.
    return text.substr(0, text.find('\0'));
}

// Label, UUID and type from the device's own superblock; nothing when the
// device cannot be read (another user's disk, a missing device).
void probeDevice(const char* device, VolumeInfo& volume)
{
    struct stat info {};
    // A mount source need not be a device: tmpfs or a network share stops here.
    if (device == nullptr || ::stat(device, &info) != 0 || !S_ISBLK(info.st_mode))
        return;
    const std::unique_ptr<blkid_struct_probe, ProbeFree> probe(blkid_new_probe_from_filename(device));
    if (!probe)
        return;
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID | BLKID_SUBLKS_TYPE);
    if (blkid_do_safeprobe(probe.get()) != 0)
        return;
    volume.label = tagOf(probe.get(), "LABEL");
    volume.id = tagOf(probe.get(), "UUID");
    if (std::string type = tagOf(probe.get(), "TYPE"); !type.empty())
        volume.fileSystem = std::move(type);
}

bool resolve(const std::string& path, char (&resolved)[PATH_MAX])
{
    for (;;) {
        if (::realpath(path.c_str(), resolved) != nullptr)
            return true;
        if (errno != EINTR)
            return false;
    }
}

} // namespace

VolumeInfo volumeOf(const std::string& folderPath)
{
    VolumeInfo volume;
    struct statvfs space {};
    if (retryInterrupted([&] { return ::statvfs(folderPath.c_str(), &space); }) == 0) {
        // Blocks are counted in f_frsize units: 1000 blocks of 4096 give 4096000 bytes. The cast
        // makes the product 64 bits wide.
        volume.totalBytes = static_cast<std::uint64_t>(space.f_blocks) * space.f_frsize;
        volume.freeBytes = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
    } else {
        volume.failure.assign(errno, std::generic_category());
    }
    struct stat info {};
    char resolved[PATH_MAX];
    if (retryInterrupted([&] { return ::stat(folderPath.c_str(), &info); }) != 0 || !resolve(folderPath, resolved)) {
        volume.failure.assign(errno, std::generic_category());
        return volume;
    }
    posix::Mount mount;
    if (!posix::mountOf(resolved, info.st_dev, mount))
        return volume;
    // Set before the probe, which replaces it only with a type it found: "fuseblk" may become
    // "ntfs", but stays when the device cannot be read.
    volume.fileSystem = mount.type;
    probeDevice(mount.source.c_str(), volume);
    return volume;
}

} // namespace platform
