// The Windows save in pieces. Win32 has no calls relative to a folder handle,
// so the files are reached through the held folder's path (see folder_state.h);
// folder_ is the folder's FolderState, old_ the HANDLE of the existing file.

#include "platform/streamed_save.h"

#include "platform/exception.h"
#include "platform/save_seam.h"
#include "platform/temporary_name.h"
#include "platform/windows/error.h"
#include "platform/windows/folder_state.h"
#include "platform/windows/live_temporaries.h"
#include "platform/windows/wide_text.h"
#include "platform/write_steps.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

namespace platform {
namespace {

std::string reasonOf(DWORD error)
{
    return windows::errorFrom(error).message();
}

HANDLE handleOf(std::intptr_t value)
{
    return reinterpret_cast<HANDLE>(value);
}

std::wstring pathIn(std::intptr_t folder, std::wstring_view name)
{
    return windows::childPath(*reinterpret_cast<const windows::FolderState*>(folder), name);
}

// A name of its own per save of this process, short whatever the file's name,
// and plainly not a page.
std::wstring temporaryName()
{
    static std::atomic<std::uint64_t> counter{0};
    return windows::widen(temporary_name::make(::GetCurrentProcessId(), counter.fetch_add(1)));
}

// Whether the process numbered `id` runs; one that may not be opened runs too.
bool isRunning(std::uint64_t id)
{
    if (id > 0xFFFFFFFFu)
        return false;
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (process == nullptr)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

// Whether attributes belong to something other than a plain file: a folder, a
// link or junction (any reparse point), a device.
bool notAPlainFile(DWORD attributes)
{
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0;
}

// Reads up to `size` bytes at `offset`; fewer only at the end of the file.
// False, the last error set, on failure.
bool readAt(HANDLE file, char* into, std::size_t size, unsigned long long offset, std::size_t& got)
{
    got = 0;
    while (got < size) {
        OVERLAPPED at{};
        const unsigned long long from = offset + got;
        at.Offset = static_cast<DWORD>(from);
        at.OffsetHigh = static_cast<DWORD>(from >> 32);
        DWORD done = 0;
        if (::ReadFile(file, into + got, static_cast<DWORD>(size - got), &done, &at) == 0) {
            if (::GetLastError() == ERROR_HANDLE_EOF)
                break;
            return false;
        }
        if (done == 0)
            break;
        got += done;
    }
    return true;
}

// Removes from the folder the temporaries of saves whose process was killed
// before it could (see streamed_save.h). Whatever cannot be removed stays.
void removeLeftoverTemporaries(std::intptr_t folder)
{
    const windows::FolderState& state = *reinterpret_cast<const windows::FolderState*>(folder);
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(windows::childPath(state, L".ordivex-*.tmp").c_str(),
                                             FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    const std::uint64_t self = ::GetCurrentProcessId();
    do {
        if (notAPlainFile(found.dwFileAttributes))
            continue;
        const std::optional<std::uint64_t> owner = temporary_name::processOf(windows::narrow(found.cFileName));
        if (owner && *owner != self && !isRunning(*owner))
            ::DeleteFileW(windows::childPath(state, found.cFileName).c_str());
    } while (::FindNextFileW(search, &found) != 0);
    ::FindClose(search);
}

} // namespace

// A file being written: removed on every way out that has not kept it, and
// recorded, while it may need removing, for the interrupt cleanup. It is
// recorded only once made, so the cleanup never removes a file that was there
// before.
struct StreamedSave::PartFile {
    explicit PartFile(std::wstring path) : path(std::move(path)) {}
    ~PartFile()
    {
        const write_steps::WriteStep step;
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
        if (made && !kept)
            ::DeleteFileW(path.c_str());
        if (ticket >= 0)
            windows::live_temporaries::remove(ticket);
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // Makes the file, never opening what is there (a link or junction
    // included); binary, as every Windows file handle is. Delete sharing lets
    // the interrupt cleanup remove it while it is written.
    bool create()
    {
        const write_steps::WriteStep step;
        handle = ::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        made = handle != INVALID_HANDLE_VALUE;
        if (made)
            ticket = windows::live_temporaries::add(path);
        return made;
    }

    // Ends the file: closed, and moved over `replaced` when given; kept from
    // then on. 0 when done, else which step failed (1 the close, 2 the move),
    // the last error set.
    int complete(const std::wstring* replaced)
    {
        const write_steps::WriteStep step;
        if (::CloseHandle(std::exchange(handle, INVALID_HANDLE_VALUE)) == 0)
            return 1;
        if (replaced != nullptr && ::MoveFileExW(path.c_str(), replaced->c_str(), MOVEFILE_REPLACE_EXISTING) == 0)
            return 2;
        kept = true;
        windows::live_temporaries::remove(std::exchange(ticket, -1));
        return 0;
    }

    std::wstring path;
    HANDLE handle = INVALID_HANDLE_VALUE;
    int ticket = -1;
    bool made = false;
    bool kept = false;
};

StreamedSave::StreamedSave(const Folder& folder, std::string_view name, std::string shownPath,
                           Existing existing)
    : folder_(folder.native()), name_(name), shownPath_(std::move(shownPath))
{
    if (!folder.isOpen()) {
        const std::error_code why = folder.error();
        throw EFCreateError(shownPath_, why ? why.message() : reasonOf(ERROR_INVALID_HANDLE));
    }
    // A file not there yet is written in place: there is nothing to lose.
    // Where one may be there to keep, it is looked at first.
    DWORD createError = ERROR_FILE_EXISTS;
    if (existing != Existing::KeepWhenEqual) {
        if (createInPlace())
            return;
        createError = ::GetLastError();
    }
    // Only a plain file is replaced; a link, a junction, a folder or a device
    // where the file goes is left as it is. The handle stands for the entry
    // itself (no link followed), and a folder opens too, to be told apart.
    const std::wstring target = pathIn(folder_, windows::widen(name_));
    const DWORD access = existing == Existing::KeepWhenEqual ? GENERIC_READ : FILE_READ_ATTRIBUTES;
    const HANDLE present =
        ::CreateFileW(target.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (present == INVALID_HANDLE_VALUE) {
        const DWORD openError = ::GetLastError();
        if (openError == ERROR_FILE_NOT_FOUND && createInPlace())
            return;
        // Not to be opened (not readable, or in use): what it is decides.
        const DWORD attributes = ::GetFileAttributesW(target.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            throw EFCreateError(shownPath_, reasonOf(createError == ERROR_FILE_EXISTS ? openError : createError));
        if (notAPlainFile(attributes))
            throw EFCreateError(shownPath_, "Not a regular file");
        startReplacement();
        return;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(present, &information) == 0 || notAPlainFile(information.dwFileAttributes)) {
        ::CloseHandle(present);
        throw EFCreateError(shownPath_, "Not a regular file");
    }
    if (existing == Existing::KeepWhenEqual) {
        old_ = reinterpret_cast<std::intptr_t>(present);
        oldSize_ = (static_cast<unsigned long long>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
        return;
    }
    ::CloseHandle(present);
    startReplacement();
}

StreamedSave::~StreamedSave()
{
    if (old_ != -1)
        ::CloseHandle(handleOf(old_));
}

// Makes the file in place; false, the last error set, when something is there
// already. (A folder in the way, or a folder that may not be written, answers
// with "access denied".) A file that cannot be made at all raises.
bool StreamedSave::createInPlace()
{
    auto part = std::make_unique<PartFile>(pathIn(folder_, windows::widen(name_)));
    if (!part->create()) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED)
            throw EFCreateError(shownPath_, reasonOf(error));
        part.reset();
        ::SetLastError(error);
        return false;
    }
    part_ = std::move(part);
    return true;
}

void StreamedSave::startReplacement()
{
    removeLeftoverTemporaries(folder_);
    auto part = std::make_unique<PartFile>(pathIn(folder_, temporaryName()));
    if (!part->create())
        throw EFCreateError(shownPath_, reasonOf(::GetLastError()));
    part_ = std::move(part);
    replacing_ = true;
    // The bytes that matched come from the old file, which is then let go.
    char* buffer = chunkBuffer();
    for (unsigned long long copied = 0; copied < matched_;) {
        const std::size_t size = static_cast<std::size_t>(std::min<unsigned long long>(kChunk, matched_ - copied));
        std::size_t got = 0;
        if (!readAt(handleOf(old_), buffer, size, copied, got))
            throw EFWriteError(shownPath_, reasonOf(::GetLastError()));
        if (got != size)
            throw EFWriteError(shownPath_, "The file shrank while read");
        writeAll({buffer, size});
        copied += size;
    }
    if (old_ != -1) {
        ::CloseHandle(handleOf(old_));
        old_ = -1;
    }
}

void StreamedSave::writeAll(std::string_view bytes)
{
    const write_steps::WriteStep step;
    // A short write (a full disk) must not pass for a save.
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD done = 0;
        if (::WriteFile(part_->handle, bytes.data(), chunk, &done, nullptr) == 0)
            throw EFWriteError(shownPath_, reasonOf(::GetLastError()));
        if (done == 0)
            throw EFWriteError(shownPath_, reasonOf(ERROR_WRITE_FAULT));
        bytes.remove_prefix(done);
    }
}

bool StreamedSave::readOld(char* into, std::size_t size, unsigned long long offset, std::size_t& read)
{
    return readAt(handleOf(old_), into, size, offset, read);
}

// No FlushFileBuffers: it would cost a listing many times its run. A replaced
// page is the old or the new one: the rename that replaces it is a single
// step on NTFS.
bool StreamedSave::finish()
{
    if (!part_) {
        // Every piece matched: the file is kept when it ends here too.
        if (matched_ == oldSize_) {
            ::CloseHandle(handleOf(old_));
            old_ = -1;
            return false;
        }
        startReplacement();
    }
    if (replacing_)
        save_seam::beforeReplacing(name_);
    const std::wstring target = pathIn(folder_, windows::widen(name_));
    switch (part_->complete(replacing_ ? &target : nullptr)) {
    case 0:
        break;
    case 1:
        throw EFWriteError(shownPath_, reasonOf(::GetLastError()));
    default:
        throw EFCreateError(shownPath_, reasonOf(::GetLastError()));
    }
    part_.reset();
    return true;
}
} // namespace platform
