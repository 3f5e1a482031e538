// Windows tells a volume's kind by its drive type (optical, remote, RAM
// disk) and, for a fixed disk, by whether the storage device under it
// incurs a seek penalty.

#include "platform/device_kind.h"

#include "platform/windows/wide_text.h"

#include <windows.h>
#include <winioctl.h>

#include <string>

namespace platform {
namespace {

// "C:\" or "\\?\Volume{...}\" for the volume holding `path`, empty when it
// cannot be told.
std::wstring volumeOf(const std::string& path)
{
    const std::wstring wide = windows::filePath(path);
    std::wstring volume(wide.size() + 2, L'\0');
    if (!GetVolumePathNameW(wide.c_str(), volume.data(), static_cast<DWORD>(volume.size())))
        return {};
    volume.resize(wcslen(volume.c_str()));
    return volume;
}

DeviceKind seekPenaltyOf(const std::wstring& volume)
{
    // The volume's device: "\\.\C:" for "C:\" (or "\\?\C:\"), the volume
    // name without its trailing separator otherwise.
    std::wstring device = volume;
    if (device.starts_with(L"\\\\?\\") && device.size() >= 6 && device[5] == L':')
        device = device.substr(4);
    if (device.size() >= 2 && device[1] == L':')
        device = L"\\\\.\\" + device.substr(0, 2);
    else if (!device.empty() && device.back() == L'\\')
        device.pop_back();
    const HANDLE handle = CreateFileW(device.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return DeviceKind::Unknown;
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceSeekPenaltyProperty;
    query.QueryType = PropertyStandardQuery;
    DEVICE_SEEK_PENALTY_DESCRIPTOR penalty{};
    DWORD returned = 0;
    const BOOL asked = DeviceIoControl(handle, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query,
                                       &penalty, sizeof penalty, &returned, nullptr);
    CloseHandle(handle);
    if (!asked || returned < sizeof penalty)
        return DeviceKind::Unknown;
    return penalty.IncursSeekPenalty ? DeviceKind::Rotational : DeviceKind::SolidState;
}

} // namespace

DeviceKind deviceKindOf(const std::string& folder)
{
    const std::wstring volume = volumeOf(folder);
    if (volume.empty())
        return DeviceKind::Unknown;
    switch (GetDriveTypeW(volume.c_str())) {
    case DRIVE_CDROM:
        return DeviceKind::Optical;
    case DRIVE_REMOTE:
        return DeviceKind::Network;
    case DRIVE_RAMDISK:
        return DeviceKind::Memory;
    case DRIVE_FIXED:
    case DRIVE_REMOVABLE:
        return seekPenaltyOf(volume);
    default:
        return DeviceKind::Unknown;
    }
}

} // namespace platform
