#include "platform/find_file.h"

#include "platform/windows/wide_text.h"

#include <windows.h>

namespace platform {
namespace {

struct Search {
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data{};
    bool pending = false; // `data` holds an entry not yet handed out
    int served = 0;       // how many of ".", ".." have been handed out
};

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

FindHandle findFirstFile(const std::string& pattern, FindData& data)
{
    // The pattern's "*" is a name step of its own; the long form keeps it.
    auto* search = new Search;
    const std::wstring wide = windows::filePath(pattern);
    search->find = ::FindFirstFileExW(wide.c_str(), FindExInfoBasic, &search->data,
                                      FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search->find == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
        delete search;
        return kInvalidFindHandle;
    }
    // An empty drive has no entry at all; it is still a folder that was read.
    search->pending = search->find != INVALID_HANDLE_VALUE;
    search->served = 1;
    // A drive root has neither "." nor "..", other folders have both: the same
    // two are served first everywhere, and the real ones are skipped.
    data.fileName.assign(1, '.');
    data.kind = EntryKind::Folder;
    return reinterpret_cast<FindHandle>(search);
}

bool findNextFile(FindHandle handle, FindData& data)
{
    if (handle == kInvalidFindHandle || handle == 0)
        return false;
    auto* search = reinterpret_cast<Search*>(handle);
    if (search->served == 1) {
        search->served = 2;
        data.fileName.assign(2, '.');
        data.kind = EntryKind::Folder;
        return true;
    }
    while (search->pending) {
        const WIN32_FIND_DATAW& found = search->data;
        const bool dot = isDotEntry(found.cFileName);
        if (!dot) {
            data.fileName = windows::narrow(found.cFileName);
            data.kind = kindOf(found);
        }
        search->pending = ::FindNextFileW(search->find, &search->data) != 0;
        if (!dot)
            return true;
    }
    return false;
}

void findClose(FindHandle handle)
{
    if (handle == kInvalidFindHandle || handle == 0)
        return;
    auto* search = reinterpret_cast<Search*>(handle);
    if (search->find != INVALID_HANDLE_VALUE)
        ::FindClose(search->find);
    delete search;
}

} // namespace platform
