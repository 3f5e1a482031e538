// A file of the source read as an archive, whatever its bytes: a damaged or
// hostile archive is refused with a reason or listed as a tree whose every
// entry lands inside it. Checked of a listed tree: each node is reached once
// from the top (no loop, none lost), no name is empty, ".", ".." or holds a
// "/", a file has no entries, and each folder's entries are in page order
// (folders first, then files, each in byte order of the name) with no folder
// named twice.

#include "engine/archive_tree.h"
#include "fuzz_check.h"

#include "platform/folder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// The folder the input is written into, made once, removed at exit.
class Place {
public:
    Place()
        : path_(std::filesystem::temp_directory_path() /
                ("ordivex-archive-fuzz-" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directory(path_);
    }
    ~Place()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void checkTree(const archive_tree::Tree& tree)
{
    std::vector<bool> reached(tree.size() + 1, false);
    std::vector<archive_tree::NodeId> folders{archive_tree::Tree::kRoot};
    reached[archive_tree::Tree::kRoot] = true;
    std::size_t count = 0;
    while (!folders.empty()) {
        const archive_tree::NodeId folder = folders.back();
        folders.pop_back();
        const std::vector<archive_tree::NodeId>& entries = tree.entries(folder);
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const archive_tree::NodeId node = entries[k];
            FUZZ_CHECK(node <= tree.size() && !reached[node]);
            reached[node] = true;
            ++count;
            const std::string_view name = tree.name(node);
            FUZZ_CHECK(!name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos);
            if (k > 0) {
                const archive_tree::NodeId before = entries[k - 1];
                if (tree.isFolder(before) == tree.isFolder(node))
                    FUZZ_CHECK(tree.isFolder(node) ? tree.name(before) < name : tree.name(before) <= name);
                else
                    FUZZ_CHECK(tree.isFolder(before));
            }
            if (tree.isFolder(node))
                folders.push_back(node);
            else
                FUZZ_CHECK(tree.entries(node).empty());
        }
    }
    FUZZ_CHECK(count == tree.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Place place;
    {
        std::ofstream out(place.path() / "input", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        FUZZ_CHECK(out.good());
    }
    const platform::Folder folder = platform::Folder::open(place.path().string());
    FUZZ_CHECK(folder.isOpen());
    const archive_tree::Read read = archive_tree::read(folder, "input");
    if (read.verdict == archive_tree::Read::Verdict::Unreadable)
        FUZZ_CHECK(!read.reason.empty());
    else if (read.verdict == archive_tree::Read::Verdict::Listed)
        checkTree(read.tree);
    return 0;
}
