#pragma once
// An archive of the source as a tree of folders, for listings that show
// archives as folders: its folders (also those only its entries' paths
// imply, which have no date), files and links, each folder's entries in page
// order. Names are data: a path's empty, "." and ".." steps (a leading "/" or
// "./", an ISO image's root, "../../etc/passwd") place nothing of their own,
// so every entry lands inside the archive's own tree. The same folder named
// twice is one folder; the same file named twice is listed twice. Links are
// listed as the entries they are, never followed.
//
// The tree is kept compactly, one small record per entry and its last name's
// bytes side by side, so an archive of a million entries costs little more
// than a folder of a million files.

#include "engine/entry_details.h"

#include "platform/file_details.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DirList;
namespace platform {
class Folder;
}

namespace archive_tree {

using NodeId = std::uint32_t;

class Tree {
public:
    static constexpr NodeId kRoot = 0;

    Tree();
    Tree(Tree&&) noexcept;
    Tree& operator=(Tree&&) noexcept;
    ~Tree();

    std::string_view name(NodeId node) const;
    bool isFolder(NodeId node) const;
    // Its size (files) and date as the archive gives them; none for a folder
    // only the paths imply.
    std::optional<platform::FileDetails> details(NodeId node) const;
    // A folder's entries in page order: folders first, then files, each in
    // byte order of the name. Empty for a file.
    const std::vector<NodeId>& entries(NodeId folder) const;
    std::size_t size() const;
    // Whether names were left out: their bytes passed 4 GiB.
    bool full() const;

    enum class Kind : std::uint8_t { Folder, File, Link };
    // Places one entry by its path; builds the tree.
    void place(std::string_view path, Kind kind, std::optional<std::uint64_t> size,
               std::optional<std::int64_t> modified);
    // Puts every folder's entries in page order, once all are placed.
    void finish();

private:
    struct Store;
    std::unique_ptr<Store> store_;
};

// Told of an archive being read, every few thousand entries.
class ReadProgress {
public:
    virtual ~ReadProgress() = default;
    virtual void entriesRead(std::uint64_t count) = 0;
};

struct Read {
    enum class Verdict { NotArchive, Listed, Unreadable };
    Verdict verdict = Verdict::NotArchive;
    std::string reason; // why it is unreadable
    Tree tree;          // when listed
};

// How many entries are read between two progress reports.
inline constexpr std::uint64_t kProgressEvery = 4096;

// Reads the file `name` of `folder` as an archive. An empty file, a file that
// cannot be opened and one whose content no archive format claims are not
// archives; one that is but cannot be read to its end (damaged, truncated,
// encrypted headers) is unreadable, with the library's reason.
Read read(const platform::Folder& folder, std::string_view name, ReadProgress* progress = nullptr);

// Fills `table` with the entries of `folder` as a folder read would: ".."
// first, then its folders and (with listFiles) its files, in page order.
void listInto(const Tree& tree, NodeId folder, bool listFiles, DirList& table);
// The details of the table listInto filled, once sorted, by index (none for "..").
entry_details::TableDetails tableDetails(const Tree& tree, NodeId folder, const DirList& sorted);

} // namespace archive_tree
