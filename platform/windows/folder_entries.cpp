#include "platform/folder_entries.h"

#include "platform/windows/error.h"
#include "platform/windows/folder_state.h"
#include "platform/windows/wide_text.h"

#include <windows.h>

namespace platform {

struct FolderEntries::State {
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data{};
    bool pending = false; // `data` holds an entry not yet handed out
    int served = 0;       // how many of ".", ".." have been handed out
};

namespace {

bool isDotEntry(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

EntryKind kindOf(const WIN32_FIND_DATAW& data)
{
    // A link or junction is asked about, so that it counts as what it leads to.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return EntryKind::Unknown;
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Folder
                                                                   : EntryKind::Other;
}

} // namespace

FolderEntries::FolderEntries(const Folder& folder)
{
    if (!folder.isOpen()) {
        error_ = folder.error();
        return;
    }
    auto state = std::make_unique<State>();
    const std::wstring pattern = windows::childPath(windows::stateOf(folder), L"*");
    state->find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &state->data,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (state->find == INVALID_HANDLE_VALUE) {
        // An empty drive has no entry at all; it is still a folder that was read.
        if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
            error_ = windows::lastError();
            return;
        }
    } else {
        state->pending = true;
    }
    state_ = std::move(state);
}

FolderEntries::~FolderEntries()
{
    if (state_ && state_->find != INVALID_HANDLE_VALUE)
        ::FindClose(state_->find);
}

bool FolderEntries::next(FindData& data)
{
    if (!state_)
        return false;
    // A drive root has neither "." nor "..", other folders have both: the same
    // two are served first everywhere, and the real ones are skipped.
    if (state_->served < 2) {
        ++state_->served;
        data.fileName.assign(static_cast<std::size_t>(state_->served), '.');
        data.kind = EntryKind::Folder;
        return true;
    }
    while (state_->pending) {
        const WIN32_FIND_DATAW& found = state_->data;
        const bool dot = isDotEntry(found.cFileName);
        if (!dot) {
            data.fileName = windows::narrow(found.cFileName);
            data.kind = kindOf(found);
        }
        state_->pending = ::FindNextFileW(state_->find, &state_->data) != 0;
        if (!state_->pending && ::GetLastError() != ERROR_NO_MORE_FILES)
            error_ = windows::lastError();
        if (!dot)
            return true;
    }
    return false;
}

} // namespace platform
