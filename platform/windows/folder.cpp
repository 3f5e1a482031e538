#include "platform/folder.h"

#include "platform/windows/attributes.h"
#include "platform/windows/error.h"
#include "platform/windows/folder_state.h"
#include "platform/windows/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

using windows::FolderState;

// Enough to stand on and to tell the folder's identity: no right to list it,
// so a folder that cannot be read is still known for what it is, and reading
// it (FolderEntries) fails on its own. No delete sharing, so the folder stays
// where its path says while it is held.
constexpr DWORD kAccess = FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr DWORD kSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The path the handle really stands for (links resolved), in the long form;
// `fallback` when the system cannot tell.
std::wstring finalPathOf(HANDLE handle, const std::wstring& fallback)
{
    std::vector<wchar_t> buffer(1024);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const DWORD length = ::GetFinalPathNameByHandleW(handle, buffer.data(),
                                                         static_cast<DWORD>(buffer.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return fallback;
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(std::max<std::size_t>(length + 1, buffer.size() * 2));
    }
    return fallback;
}

// Opens the folder at `path`. `followLink` false: a link or junction in its
// place is refused as not a folder, as is anything that is not a folder.
std::intptr_t openFolder(const std::wstring& path, bool followLink, std::error_code& error)
{
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    if (!followLink)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    const HANDLE handle = ::CreateFileW(path.c_str(), kAccess, kSharing, nullptr, OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = windows::lastError();
        return -1;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(handle, &information) == 0) {
        error = windows::lastError();
        ::CloseHandle(handle);
        return -1;
    }
    const DWORD attributes = information.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (!followLink && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)) {
        error = std::make_error_code(std::errc::not_a_directory);
        ::CloseHandle(handle);
        return -1;
    }
    // Reached through a link or junction: from now on the path it leads to,
    // so the link is not followed again. Otherwise the path as built, which
    // the held handle keeps true (and which keeps a name ending in a dot or a
    // space that some systems' final-path answer cuts off).
    const DWORD own = followLink ? ::GetFileAttributesW(path.c_str()) : 0;
    const bool throughLink = own == INVALID_FILE_ATTRIBUTES || (own & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    auto* state = new FolderState{handle, throughLink ? finalPathOf(handle, path) : path};
    // A root keeps its "\", nothing else has one at the end.
    while (state->path.size() > 1 && state->path.back() == L'\\' && state->path[state->path.size() - 2] != L':')
        state->path.pop_back();
    error.clear();
    return reinterpret_cast<std::intptr_t>(state);
}

void closeFolder(std::intptr_t handle)
{
    auto* state = reinterpret_cast<FolderState*>(handle);
    ::CloseHandle(state->handle);
    delete state;
}

std::error_code closedError(const std::error_code& error)
{
    return error ? error : std::make_error_code(std::errc::bad_file_descriptor);
}

// The folder holding `path` (the long form): its last step cut off; empty at a root.
std::wstring parentOf(const std::wstring& path)
{
    const std::size_t cut = path.find_last_of(L'\\');
    if (cut == std::wstring::npos)
        return {};
    std::wstring parent = path.substr(0, cut);
    if (parent.size() < 4 || parent == L"\\\\?\\UNC" || parent == L"\\\\?")
        return {};
    if (parent.back() == L':')
        parent.push_back(L'\\'); // "\\?\C:" is the drive root "\\?\C:\"
    return parent == path ? std::wstring() : parent;
}

} // namespace

Folder::~Folder()
{
    if (isOpen())
        closeFolder(handle_);
}

Folder::Folder(Folder&& other) noexcept : handle_(other.handle_), error_(other.error_)
{
    other.handle_ = kClosed;
}

Folder& Folder::operator=(Folder&& other) noexcept
{
    if (this != &other) {
        if (isOpen())
            closeFolder(handle_);
        handle_ = other.handle_;
        error_ = other.error_;
        other.handle_ = kClosed;
    }
    return *this;
}

Folder Folder::open(const std::string& path)
{
    if (path.empty())
        return Folder(kClosed, std::make_error_code(std::errc::no_such_file_or_directory));
    std::error_code error;
    const std::intptr_t handle = openFolder(windows::filePath(path), true, error);
    return Folder(handle, error);
}

Folder Folder::openChild(std::string_view name) const
{
    if (!isOpen())
        return Folder(kClosed, closedError(error_));
    std::error_code error;
    const std::intptr_t handle =
        openFolder(windows::childPath(windows::stateOf(*this), windows::widen(name)), true, error);
    return Folder(handle, error);
}

Folder Folder::makeChild(std::string_view name, bool* made) const
{
    if (made != nullptr)
        *made = false;
    if (!isOpen())
        return Folder(kClosed, closedError(error_));
    const std::wstring path = windows::childPath(windows::stateOf(*this), windows::widen(name));
    const bool madeNow = ::CreateDirectoryW(path.c_str(), nullptr) != 0;
    if (!madeNow && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return Folder(kClosed, windows::lastError());
    if (made != nullptr)
        *made = madeNow;
    std::error_code error;
    const std::intptr_t handle = openFolder(path, false, error);
    return Folder(handle, error);
}

Folder Folder::openOwnChild(std::string_view name) const
{
    if (!isOpen())
        return Folder(kClosed, closedError(error_));
    std::error_code error;
    const std::intptr_t handle =
        openFolder(windows::childPath(windows::stateOf(*this), windows::widen(name)), false, error);
    return Folder(handle, error);
}

bool Folder::removeChild(std::string_view name) const
{
    if (!isOpen())
        return false;
    const std::wstring path = windows::childPath(windows::stateOf(*this), windows::widen(name));
    return ::RemoveDirectoryW(path.c_str()) != 0;
}


// Sets `why`, when given, to the last error, or to the folder's own when it
// is not open.
void Folder::failed(std::error_code* why) const
{
    if (why != nullptr)
        *why = isOpen() ? windows::errorFrom(::GetLastError())
                        : error_ ? error_ : windows::errorFrom(ERROR_INVALID_HANDLE);
}

FolderId Folder::id(std::error_code* why) const
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!isOpen() || ::GetFileInformationByHandle(windows::stateOf(*this).handle, &information) == 0) {
        failed(why);
        return {};
    }
    return {information.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

bool Folder::holdsFolder(std::string_view name, std::error_code* why) const
{
    if (!isOpen()) {
        failed(why);
        return true;
    }
    const std::wstring path = windows::childPath(windows::stateOf(*this), windows::widen(name));
    const DWORD attributes = windows::followedAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        failed(why);
        return true;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Folder::details(const std::string& name, FileDetails& found, std::error_code* why) const
{
    if (!isOpen()) {
        failed(why);
        return false;
    }
    const std::wstring path = windows::childPath(windows::stateOf(*this), windows::widen(name));
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) == 0) {
        failed(why);
        return false;
    }
    DWORD attributes = data.dwFileAttributes;
    std::uint64_t size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    FILETIME written = data.ftLastWriteTime;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // A link or junction: described by what it leads to.
        const HANDLE target = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (target == INVALID_HANDLE_VALUE) {
            failed(why);
            return false;
        }
        BY_HANDLE_FILE_INFORMATION information{};
        const bool known = ::GetFileInformationByHandle(target, &information) != 0;
        const DWORD error = ::GetLastError();
        ::CloseHandle(target);
        if (!known) {
            ::SetLastError(error);
            failed(why);
            return false;
        }
        attributes = information.dwFileAttributes;
        size = (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
        written = information.ftLastWriteTime;
    }
    // FILETIME counts 100-nanosecond steps from 1601-01-01 UTC.
    constexpr std::int64_t kStepsPerSecond = 10'000'000;
    constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
    const auto steps = static_cast<std::int64_t>((static_cast<std::uint64_t>(written.dwHighDateTime) << 32) |
                                                 written.dwLowDateTime);
    found.isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    found.size = size;
    found.modified = steps / kStepsPerSecond - kSecondsFrom1601To1970;
    return true;
}

std::size_t Folder::nameLimit() const
{
    DWORD longest = 0;
    if (!isOpen() || ::GetVolumeInformationByHandleW(windows::stateOf(*this).handle, nullptr, 0, nullptr,
                                                     &longest, nullptr, nullptr, 0) == 0 ||
        longest == 0)
        longest = 255;
    return longest; // in UTF-16 units, as platform::nameLength counts

}

std::vector<FolderId> Folder::lineage() const
{
    std::vector<FolderId> ids;
    if (!isOpen())
        return ids;
    ids.push_back(id());
    // Up the real path, with no link left in it, as ".." would lead; each
    // folder above is held while it is asked.
    const windows::FolderState& state = windows::stateOf(*this);
    for (std::wstring up = parentOf(finalPathOf(state.handle, state.path)); !up.empty(); up = parentOf(up)) {
        std::error_code error;
        const std::intptr_t handle = openFolder(up, true, error);
        if (handle == -1)
            break;
        Folder above(handle, {});
        const FolderId here = above.id();
        if (here == ids.back())
            break;
        ids.push_back(here);
    }
    return ids;
}

} // namespace platform
