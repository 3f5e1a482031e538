// The Windows side of the tree digests: the same walks over the wide API and
// the long path form, so trees past 260 characters are read, made and removed.

#include "tree_digest.h"

#include "platform/windows/wide_text.h"

#include <windows.h>

#include <functional>
#include <stdexcept>

namespace test_support {
namespace {

using platform::windows::filePath;
using platform::windows::narrow;
using platform::windows::widen;

// Calls `visit` with each entry of `folder` but "." and "..".
void forEachEntry(const std::wstring& folder, const std::function<void(const WIN32_FIND_DATAW&)>& visit)
{
    // A folder that cannot be searched is passed over without a call to visit, so callers that
    // must tell it from an empty one have to check for themselves.
    WIN32_FIND_DATAW data{};
    const HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    // FindFirstFileW has already filled in the first entry, so it is visited before the next one
    // is asked for.
    do {
        const std::wstring_view name = data.cFileName;
        if (name != L"." && name != L"..")
            visit(data);
    } while (::FindNextFileW(find, &data) != 0);
    ::FindClose(find);
}

std::string contentOf(const std::wstring& path)
{
    // Sharing for reading only means that a file somebody still holds open for writing fails to
    // open, and the digest then says it is unreadable.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "(unreadable)";
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    // At the end of a file ReadFile succeeds with zero bytes, so the loop has to test the count as
    // well as the result.
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0)
        bytes.append(buffer, got);
    ::CloseHandle(file);
    return std::to_string(std::hash<std::string>{}(bytes)) + ":" + std::to_string(bytes.size());
}

void digestFolder(const std::wstring& folder, const std::string& prefix, std::map<std::string, std::string>& out)
{
    forEachEntry(folder, [&](const WIN32_FIND_DATAW& data) {
        const std::string relative = prefix + narrow(data.cFileName);
        // The top folder comes in long form from filePath, so adding a backslash and a plain name
        // keeps each path below it in that form.
        const std::wstring path = folder + L"\\" + data.cFileName;
        const std::string stamp = std::to_string(data.ftLastWriteTime.dwHighDateTime) + "." +
                                  std::to_string(data.ftLastWriteTime.dwLowDateTime) + " attributes " +
                                  std::to_string(data.dwFileAttributes);
        // Tested before the directory attribute because a link to a folder has both; the other
        // order would walk into the link's target.
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            out[relative] = "link " + stamp;
        } else if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            out[relative] = "folder " + stamp;
            digestFolder(path, relative + "/", out);
        } else {
            out[relative] = "file " + stamp + " " + contentOf(path);
        }
    });
}

void removeBelow(const std::wstring& folder)
{
    forEachEntry(folder, [&](const WIN32_FIND_DATAW& data) {
        // The read-only attribute would make the deletion fail, so it is cleared first. The checks
        // below use the attributes in data, read before this change, and so still tell folders and
        // links apart.
        const std::wstring path = folder + L"\\" + data.cFileName;
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            // For a link to a folder, RemoveDirectoryW takes away the link alone, and the contents
            // of its target stay untouched.
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
                removeBelow(path);
            ::RemoveDirectoryW(path.c_str());
        } else {
            ::DeleteFileW(path.c_str());
        }
    });
}

} // namespace

void removeTree(const std::string& root)
{
    const std::wstring top = filePath(root);
    // The search handle is closed by the time this returns; an open one would keep the folder
    // itself from being removed.
    removeBelow(top);
    ::RemoveDirectoryW(top.c_str());
}

std::map<std::string, std::string> treeDigest(const std::string& root)
{
    std::map<std::string, std::string> out;
    const std::wstring top = filePath(root);
    // Without this check a missing root would give an empty digest, equal to that of an empty
    // folder, and a comparison could pass for the wrong reason.
    if (::GetFileAttributesW(top.c_str()) == INVALID_FILE_ATTRIBUTES)
        throw std::runtime_error("cannot open " + root);
    digestFolder(top, "", out);
    return out;
}

void makeDeepFolders(const std::string& root, const std::string& relative, const std::string& file,
                     const std::string& bytes)
{
    std::wstring at = filePath(root);
    std::size_t start = 0;
    while (start < relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        // Skips empty steps, so "a//b" makes the same folders as "a/b".
        if (end > start) {
            at += L"\\" + widen(relative.substr(start, end - start));
            // A folder that is already there is accepted, so several calls can build branches
            // below the same parents.
            if (::CreateDirectoryW(at.c_str(), nullptr) == 0 && ::GetLastError() != ERROR_ALREADY_EXISTS)
                throw std::runtime_error("cannot make " + relative);
        }
        start = end + 1;
    }
    if (file.empty())
        return;
    // Replaces a file of the same name, and a share mode of 0 keeps others from opening it until
    // it is closed.
    const HANDLE out = ::CreateFileW((at + L"\\" + widen(file)).c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD done = 0;
    // The write counts only when the file opened, the call succeeded and each byte was taken; the
    // handle is closed before a failure is thrown.
    const bool written = out != INVALID_HANDLE_VALUE &&
                         ::WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) != 0 &&
                         done == bytes.size();
    if (out != INVALID_HANDLE_VALUE)
        ::CloseHandle(out);
    if (!written)
        throw std::runtime_error("cannot write " + file);
}

} // namespace test_support
