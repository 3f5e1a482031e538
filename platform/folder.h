#pragma once
// Folders held open by handle. The walk reads the source and writes the page
// tree relative to folders it already holds, so no path is resolved twice, a
// link that sits in the tree being written is never followed, and depth is not
// limited by the system's path length. Moving a Folder moves its handle;
// destroying it closes the handle.

#include "platform/file_details.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

// Which folder an open handle stands for: equal ids are the same folder,
// whatever path led to it.
struct FolderId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FolderId&, const FolderId&) = default;
    friend bool operator<(const FolderId& a, const FolderId& b)
    {
        return a.device != b.device ? a.device < b.device : a.inode < b.inode;
    }
};

class Folder {
public:
    // Holds nothing, and no error: a folder deliberately left unread.
    Folder() = default;
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // The folder at `path`, links followed, as the folder test follows them; a
    // path longer than the system takes whole is opened a component at a time.
    static Folder open(const std::string& path);

    // The sub-folder `name` of this folder, links followed (the source side).
    Folder openChild(std::string_view name) const;

    // The sub-folder `name` of this folder, made when missing, then opened
    // without following a link in its place (the page-tree side). A link, a
    // file or anything else in the way leaves it closed with an error; when the
    // folder could not be made, the error is why. `made`, when given, tells
    // whether the folder was made just now (so it holds nothing yet).
    Folder makeChild(std::string_view name, bool* made = nullptr) const;
    // The sub-folder `name` of this folder, opened without following a link
    // in its place and never made: a link or a file there leaves it closed.
    Folder openOwnChild(std::string_view name) const;
    // Removes the empty sub-folder `name` (the page tree's own probes);
    // false when it cannot.
    bool removeChild(std::string_view name) const;

    bool isOpen() const { return handle_ != kClosed; }
    // Why the folder is not open; empty when it is, or when it holds nothing.
    std::error_code error() const { return error_; }

    // Only for an open folder. A failed query gives an id of zeros, and the
    // reason in `why` when given.
    FolderId id(std::error_code* why = nullptr) const;
    // Whether `name` in this folder is a folder once links are followed; a
    // failed query counts as one, its reason in `why` when given (left
    // empty when the query answered).
    bool holdsFolder(std::string_view name, std::error_code* why = nullptr) const;
    // Kind, size and modification time of the entry `name`, links followed;
    // false when it cannot be read or the folder is not open, the reason in
    // `why` when given.
    bool details(const std::string& name, FileDetails& found, std::error_code* why = nullptr) const;
    // The longest name an entry of this folder may have.
    std::size_t nameLimit() const;
    // The ids of this folder and of each folder above it, up to the root of
    // its file system, as ".." leads (the real path, not the one typed).
    std::vector<FolderId> lineage() const;

    // The system's handle (a file descriptor on POSIX), for platform code.
    std::intptr_t native() const { return handle_; }

private:
    static constexpr std::intptr_t kClosed = -1;
    Folder(std::intptr_t handle, std::error_code error) : handle_(handle), error_(error) {}
    void failed(std::error_code* why) const;

    std::intptr_t handle_ = kClosed;
    std::error_code error_;
};

} // namespace platform
