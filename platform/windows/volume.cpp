/*
 * Finds the volume a folder lies on and reads its details in three calls: the root path, then
 * label, file system and serial, then the sizes. Without a root nothing more can be asked, so the
 * function returns at once with the failure. Unreadable label details are passed over and the
 * sizes are still read.
 */
#include "platform/volume.h"

#include "platform/windows/wide_text.h"

#include <windows.h>

#include <array>
#include <cstdio>
#include <vector>

namespace platform {

VolumeInfo volumeOf(const std::string& folderPath)
{
    VolumeInfo volume;
    const std::wstring path = windows::filePath(folderPath);
    // The root may be the path plus a trailing separator; two extra units hold that and the
    // terminating null.
    std::vector<wchar_t> root(path.size() + 2);
    if (::GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size())) == 0) {
        volume.failure.assign(static_cast<int>(::GetLastError()), std::system_category());
        return volume;
    }
    std::array<wchar_t, MAX_PATH + 1> label{};
    std::array<wchar_t, MAX_PATH + 1> fileSystem{};
    DWORD serial = 0;
    if (::GetVolumeInformationW(root.data(), label.data(), static_cast<DWORD>(label.size()), &serial, nullptr,
                                nullptr, fileSystem.data(), static_cast<DWORD>(fileSystem.size())) != 0) {
        volume.label = windows::narrow(label.data());
        volume.fileSystem = windows::narrow(fileSystem.data());
        // As the system's own tools show it: XXXX-XXXX.
        std::array<char, 16> text{};
        // Serial 0x1A2B3C4D gives "1A2B-3C4D".
        std::snprintf(text.data(), text.size(), "%04lX-%04lX", (serial >> 16) & 0xFFFFul, serial & 0xFFFFul);
        volume.id = text.data();
    }
    ULARGE_INTEGER freeToCaller{};
    ULARGE_INTEGER total{};
    if (::GetDiskFreeSpaceExW(root.data(), &freeToCaller, &total, nullptr) != 0) {
        volume.totalBytes = total.QuadPart;
        // What the caller may use, which a disk quota can make less than the volume's whole free
        // space.
        volume.freeBytes = freeToCaller.QuadPart;
    } else {
        volume.failure.assign(static_cast<int>(::GetLastError()), std::system_category());
    }
    return volume;
}

} // namespace platform
