#include "engine/archive_tree.h"

#include "engine/Dirlist.h"
#include "engine/archive_reader.h"
#include "engine/archive_sniff.h"
#include "engine/zip_directory.h"

#include "platform/read_only_file.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace archive_tree {
namespace {

constexpr std::string_view kParentName = "..";

// 24 bytes an entry: a million of them cost 23 MiB besides their names. The
// name is found by its block (the high bits of `name`) and its place in it.
struct Node {
    static constexpr int kPlaceBits = 20;           // blocks of at most 1 MiB, save a longer name's own
    static constexpr std::uint32_t kLongest = (1u << 28) - 1;
    static constexpr std::uint32_t kHasSize = 1u << 30;
    static constexpr std::uint32_t kHasDate = 1u << 31;

    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::uint32_t name = 0;
    std::uint32_t bits = 0; // length, kind (two bits), whether size and date are known

    std::uint32_t length() const { return bits & kLongest; }
    Tree::Kind kind() const { return static_cast<Tree::Kind>((bits >> 28) & 3u); }
};

// A folder's entry, for finding it again by name while the tree is built.
struct FolderKey {
    NodeId parent;
    std::string_view name;
    friend bool operator==(const FolderKey&, const FolderKey&) = default;
};

struct FolderKeyHash {
    std::size_t operator()(const FolderKey& key) const noexcept
    {
        return std::hash<std::string_view>{}(key.name) ^ (std::size_t{key.parent} * 0x9E3779B97F4A7C15ull);
    }
};

// The steps of a path that place something: empty, "." and ".." steps go nowhere.
template <typename Step>
void forEachStep(std::string_view path, Step step)
{
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view name = path.substr(start, end - start);
        if (!name.empty() && name != "." && name != kParentName)
            step(name, end >= path.size() || path.find_first_not_of('/', end) == std::string_view::npos);
        start = end + 1;
    }
}

char markOf(Tree::Kind kind)
{
    return kind == Tree::Kind::Folder ? DirList::kFolderMark[0] : DirList::kFileMark[0];
}

} // namespace

struct Tree::Store {
    static constexpr std::size_t kFirstBlock = 4 * 1024;
    static constexpr std::size_t kLargestBlock = std::size_t{1} << Node::kPlaceBits;
    static constexpr std::size_t kMostBlocks = std::size_t{1} << (32 - Node::kPlaceBits);

    std::deque<Node> nodes;
    // Every folder's entries, by node; files have none.
    std::unordered_map<NodeId, std::vector<NodeId>> entries;
    std::unordered_map<FolderKey, NodeId, FolderKeyHash> folders;
    std::vector<std::unique_ptr<char[]>> blocks;
    std::size_t used = 0; // of the last block
    std::size_t left = 0;
    std::size_t nextSize = 0;
    bool full = false;    // names beyond what the blocks hold were left out

    // Where `name` is kept, as a Node's name; false once the blocks are all used.
    bool keep(std::string_view name, std::uint32_t& at)
    {
        if (name.size() > left) {
            if (blocks.size() == kMostBlocks)
                return false;
            nextSize = std::min(kLargestBlock, blocks.empty() ? kFirstBlock : nextSize * 2);
            const std::size_t size = std::max(nextSize, name.size());
            blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
            used = 0;
            left = size;
        }
        std::memcpy(blocks.back().get() + used, name.data(), name.size());
        at = static_cast<std::uint32_t>(((blocks.size() - 1) << Node::kPlaceBits) | used);
        used += name.size();
        left -= name.size();
        return true;
    }

    NodeId add(NodeId parent, std::string_view name, Tree::Kind kind)
    {
        name = name.substr(0, Node::kLongest);
        const auto id = static_cast<NodeId>(nodes.size());
        Node node;
        if (!keep(name, node.name)) {
            full = true;
            return parent;
        }
        node.bits = static_cast<std::uint32_t>(name.size()) | (static_cast<std::uint32_t>(kind) << 28);
        nodes.push_back(node);
        entries[parent].push_back(id);
        if (kind == Tree::Kind::Folder)
            folders.emplace(FolderKey{parent, nameOf(id)}, id);
        return id;
    }

    NodeId folder(NodeId parent, std::string_view name)
    {
        const auto found = folders.find(FolderKey{parent, name});
        if (found != folders.end())
            return found->second;
        const NodeId made = add(parent, name, Tree::Kind::Folder);
        entries.try_emplace(made);
        return made;
    }

    std::string_view nameOf(NodeId node) const
    {
        const Node& held = nodes[node];
        if (node == kRoot)
            return {};
        const char* block = blocks[held.name >> Node::kPlaceBits].get();
        return {block + (held.name & ((1u << Node::kPlaceBits) - 1)), held.length()};
    }
};

Tree::Tree() : store_(std::make_unique<Store>())
{
    store_->nodes.push_back(Node{});
    store_->entries.try_emplace(kRoot);
}

Tree::Tree(Tree&&) noexcept = default;
Tree& Tree::operator=(Tree&&) noexcept = default;
Tree::~Tree() = default;

std::string_view Tree::name(NodeId node) const
{
    return store_->nameOf(node);
}

bool Tree::isFolder(NodeId node) const
{
    return store_->nodes[node].kind() == Kind::Folder;
}

std::optional<platform::FileDetails> Tree::details(NodeId node) const
{
    const Node& held = store_->nodes[node];
    if ((held.bits & (Node::kHasDate | Node::kHasSize)) == 0)
        return std::nullopt;
    platform::FileDetails found;
    found.isFolder = held.kind() == Kind::Folder;
    found.size = held.size;
    found.modified = held.modified;
    return found;
}

const std::vector<NodeId>& Tree::entries(NodeId folder) const
{
    static const std::vector<NodeId> none;
    const auto found = store_->entries.find(folder);
    return found == store_->entries.end() ? none : found->second;
}

bool Tree::full() const
{
    return store_->full;
}

std::size_t Tree::size() const
{
    return store_->nodes.size() - 1;
}

void Tree::place(std::string_view path, Kind kind, std::optional<std::uint64_t> size,
                 std::optional<std::int64_t> modified)
{
    Store& store = *store_;
    NodeId at = kRoot;
    bool placed = false;
    forEachStep(path, [&](std::string_view name, bool last) {
        if (!last || kind == Kind::Folder) {
            at = store.folder(at, name);
        } else {
            at = store.add(at, name, kind);
        }
        placed = last;
    });
    // A path of no steps ("/", "./", an image's root) names the archive's own
    // top, which is not an entry.
    if (!placed || at == kRoot || store.full)
        return;
    Node& node = store.nodes[at];
    if (kind != Kind::Folder && size) {
        node.bits |= Node::kHasSize;
        node.size = *size;
    }
    if (modified) {
        node.bits |= Node::kHasDate;
        node.modified = *modified;
    }
}

void Tree::finish()
{
    Store& store = *store_;
    store.folders = {};
    for (auto& [folder, list] : store.entries) {
        std::stable_sort(list.begin(), list.end(), [&](NodeId a, NodeId b) {
            const char markA = markOf(store.nodes[a].kind());
            const char markB = markOf(store.nodes[b].kind());
            if (markA != markB)
                return static_cast<unsigned char>(markA) < static_cast<unsigned char>(markB);
            return store.nameOf(a) < store.nameOf(b);
        });
        list.shrink_to_fit();
    }
}

namespace {

// Places every entry `source` gives into the read's tree.
template <typename Source>
void placeAll(Source& source, Read& result, ReadProgress* progress)
{
    archive_reader::Entry entry;
    std::uint64_t count = 0;
    while (source.next(entry)) {
        const Tree::Kind kind = entry.type == archive_reader::EntryType::Folder ? Tree::Kind::Folder
                                : entry.type == archive_reader::EntryType::Link ? Tree::Kind::Link
                                                                                : Tree::Kind::File;
        result.tree.place(entry.path, kind, entry.size, entry.modified);
        if (++count % kProgressEvery == 0 && progress != nullptr)
            progress->entriesRead(count);
    }
    if (!source.error().empty() || result.tree.full()) {
        result.verdict = Read::Verdict::Unreadable;
        result.reason = source.error().empty() ? "more names than a listing holds (4 GiB)" : source.error();
        result.tree = Tree();
        return;
    }
    result.tree.finish();
    result.verdict = Read::Verdict::Listed;
}

} // namespace

Read read(const platform::Folder& folder, std::string_view name, ReadProgress* progress)
{
    Read result;
    platform::ReadOnlyFile file = platform::ReadOnlyFile::openIn(folder, name);
    // An empty file would read as an empty archive; it stays the file it is.
    if (!file.isOpen() || file.size() == 0)
        return result;
    const archive_sniff::Kind kind = archive_sniff::of(file);
    if (kind == archive_sniff::Kind::None)
        return result;
    // A ZIP is read from its directory in one pass; every other format, and a
    // ZIP whose directory cannot be found, through the library.
    if (kind != archive_sniff::Kind::Compressed) {
        zip_directory::Directory zip(file);
        if (zip.find()) {
            placeAll(zip, result, progress);
            return result;
        }
    }
    archive_reader::Reader reader(file);
    const auto formats = kind == archive_sniff::Kind::Compressed ? archive_reader::Reader::Formats::InStreams
                                                                 : archive_reader::Reader::Formats::All;
    switch (reader.open(formats)) {
    case archive_reader::Reader::Opened::NotArchive:
        return result;
    case archive_reader::Reader::Opened::Failed:
        result.verdict = Read::Verdict::Unreadable;
        result.reason = reader.error();
        return result;
    case archive_reader::Reader::Opened::Archive:
        break;
    }
    placeAll(reader, result, progress);
    return result;
}

void listInto(const Tree& tree, NodeId folder, bool listFiles, DirList& table)
{
    table.add(kParentName, DirList::kFolderMark);
    for (const NodeId entry : tree.entries(folder)) {
        if (tree.isFolder(entry))
            table.add(tree.name(entry), DirList::kFolderMark);
        else if (listFiles)
            table.add(tree.name(entry), DirList::kFileMark);
    }
}

entry_details::TableDetails tableDetails(const Tree& tree, NodeId folder, const DirList& sorted)
{
    // The sorted table holds some of the folder's entries (files may be left
    // out) in their own order, with ".." wherever its name sorts; no entry of
    // the tree is named so.
    entry_details::TableDetails details(static_cast<std::size_t>(sorted.count()));
    const std::vector<NodeId>& entries = tree.entries(folder);
    std::size_t next = 0;
    for (std::int32_t i = 0; i < sorted.count(); ++i) {
        if (sorted.nameRef(i) == kParentName)
            continue;
        const char mark = sorted.kindAt(i)[0];
        while (next < entries.size() &&
               ((tree.isFolder(entries[next]) ? DirList::kFolderMark[0] : DirList::kFileMark[0]) != mark || tree.name(entries[next]) != sorted.nameRef(i)))
            ++next;
        if (next < entries.size())
            details[static_cast<std::size_t>(i)] = tree.details(entries[next++]);
    }
    return details;
}

} // namespace archive_tree
