#include "platform/create_file.h"

#include "platform/exception.h"
#include "platform/save_seam.h"
#include "platform/windows/error.h"
#include "platform/windows/folder_state.h"
#include "platform/windows/live_temporaries.h"
#include "platform/windows/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace platform {
namespace {

save_seam::BeforeReplace beforeReplace = nullptr;

std::string reasonOf(DWORD error)
{
    return windows::errorFrom(error).message();
}

// A name of its own per save of this process, short whatever the file's name,
// and plainly not a page.
std::wstring temporaryName()
{
    static std::atomic<unsigned long> counter{0};
    return L".ordivex-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(counter.fetch_add(1)) + L".tmp";
}

// A file being written: removed on every way out that has not kept it, and
// recorded, while it may need removing, for the interrupt cleanup.
class PartFile {
public:
    explicit PartFile(std::wstring path) : path_(std::move(path)) {}
    ~PartFile()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
        if (created_ && !kept_)
            ::DeleteFileW(path_.c_str());
        if (ticket_ >= 0)
            windows::live_temporaries::remove(ticket_);
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // Makes the file, never opening one that is there; binary, as every
    // Windows file handle is.
    bool create()
    {
        handle_ = ::CreateFileW(path_.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        created_ = handle_ != INVALID_HANDLE_VALUE;
        if (created_)
            ticket_ = windows::live_temporaries::add(path_);
        return created_;
    }
    // Writes all of `bytes` and closes; false, the last error set, when that fails.
    bool write(std::string_view bytes)
    {
        bool written = true;
        while (written && !bytes.empty()) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            DWORD done = 0;
            written = ::WriteFile(handle_, bytes.data(), chunk, &done, nullptr) != 0 && done > 0;
            bytes.remove_prefix(written ? done : 0);
        }
        const DWORD error = ::GetLastError();
        const bool closed = ::CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        if (!written)
            ::SetLastError(error == ERROR_SUCCESS ? ERROR_WRITE_FAULT : error);
        return written && closed;
    }
    void keep() { kept_ = true; }
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    int ticket_ = -1;
    bool created_ = false;
    bool kept_ = false;
};

} // namespace

// No FlushFileBuffers: it would cost a listing many times its run. A replaced
// page is the old or the new one: the rename that replaces it is a single
// step on NTFS.
void saveBytesIn(const Folder& folder, std::string_view name, std::string_view bytes,
                 const std::string& shownPath)
{
    if (!folder.isOpen()) {
        const std::error_code why = folder.error();
        throw EFCreateError(shownPath, why ? why.message() : reasonOf(ERROR_INVALID_HANDLE));
    }
    const windows::FolderState& at = windows::stateOf(folder);
    const std::wstring target = windows::childPath(at, windows::widen(name));

    // A file not there yet is written in place: there is nothing to lose, and
    // unless it is written whole it is removed again.
    DWORD createError = ERROR_SUCCESS;
    {
        PartFile fresh(target);
        if (fresh.create()) {
            // A short write (a full disk) must not pass for a save.
            if (!fresh.write(bytes))
                throw EFWriteError(shownPath, reasonOf(::GetLastError()));
            fresh.keep();
            return;
        }
        createError = ::GetLastError();
        if (createError != ERROR_FILE_EXISTS && createError != ERROR_ALREADY_EXISTS &&
            createError != ERROR_ACCESS_DENIED)
            throw EFCreateError(shownPath, reasonOf(createError));
    }

    // Only a plain file is replaced; a link, a junction or a folder where the
    // file goes is left as it is. (A folder in the way, or a folder that may
    // not be written, answers the create with "access denied".)
    const DWORD present = ::GetFileAttributesW(target.c_str());
    if (present == INVALID_FILE_ATTRIBUTES)
        throw EFCreateError(shownPath, reasonOf(createError));
    if ((present & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0)
        throw EFCreateError(shownPath, "not a regular file");

    PartFile replacement(windows::childPath(at, temporaryName()));
    if (!replacement.create())
        throw EFCreateError(shownPath, reasonOf(::GetLastError()));
    if (!replacement.write(bytes))
        throw EFWriteError(shownPath, reasonOf(::GetLastError()));
    if (beforeReplace != nullptr)
        beforeReplace(name);
    if (::MoveFileExW(replacement.path().c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) == 0)
        throw EFCreateError(shownPath, reasonOf(::GetLastError()));
    replacement.keep();
}

void saveBytesToFile(const std::string& path, std::string_view bytes)
{
    const std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) {
        saveBytesIn(Folder::open("."), path, bytes, path);
        return;
    }
    // "C:\name": the folder is the drive's root, separator and all.
    const bool root = cut == 2 && path[1] == ':';
    saveBytesIn(Folder::open(path.substr(0, root ? cut + 1 : cut)), path.substr(cut + 1), bytes, path);
}

namespace save_seam {

void setBeforeReplace(BeforeReplace hook)
{
    beforeReplace = hook;
}

} // namespace save_seam
} // namespace platform
