// What the system says of a folder's device, on real volumes: a file system
// in memory, and a loop device, which costs what the disc under its image
// costs (so an image of a disc, mounted, is not taken for the disc drive).

#include "platform/device_kind.h"
#include "temp_tree.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr long kTmpfsMagic = 0x01021994;

// Runs a shell command; its first line of output, or empty on failure.
std::string shell(const std::string& command)
{
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return {};
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    const int status = ::pclose(pipe);
    if (status != 0 || !read)
        return status == 0 ? std::string(" ") : std::string();
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

TEST(DeviceKind, AFileSystemInMemoryIsMemory)
{
    struct statfs status {};
    if (::statfs("/dev/shm", &status) != 0 || status.f_type != kTmpfsMagic)
        GTEST_SKIP() << "no tmpfs at /dev/shm";
    EXPECT_EQ(platform::deviceKindOf("/dev/shm"), platform::DeviceKind::Memory);
}

TEST(DeviceKind, AFolderThatIsNotThereIsUnknown)
{
    test_support::TempTree tree;
    EXPECT_EQ(platform::deviceKindOf(tree / "gone/away"), platform::DeviceKind::Unknown);
}

TEST(DeviceKind, ALoopDeviceCostsWhatTheDiscUnderItsImageCosts)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a loop device needs root";
    test_support::TempTree tree;
    const std::string image = tree / "volume.img";
    const std::string mounted = tree / "mounted";
    test_support::makeFolders(mounted);
    if (shell("truncate -s 16M '" + image + "' && mkfs.ext4 -q '" + image + "'").empty())
        GTEST_SKIP() << "mkfs.ext4 is missing";
    const std::string loop = shell("losetup --find --show '" + image + "'");
    if (loop.empty())
        GTEST_SKIP() << "no loop device to be had";
    const bool isMounted = ::mount(loop.c_str(), mounted.c_str(), "ext4", MS_RDONLY, nullptr) == 0;
    const platform::DeviceKind inside = platform::deviceKindOf(mounted);
    if (isMounted)
        ::umount(mounted.c_str());
    shell("losetup --detach '" + loop + "'");
    ASSERT_TRUE(isMounted) << "could not mount " << loop;
    EXPECT_EQ(inside, platform::deviceKindOf(tree.path()));
    EXPECT_NE(inside, platform::DeviceKind::Unknown);
}

} // namespace
