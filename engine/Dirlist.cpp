#include "engine/Dirlist.h"

#include "platform/file_attributes.h"
#include "platform/path.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

// Names are copied into blocks that double in size up to kLargestBlock (a
// longer name gets a block of its own), so a folder of a million names costs
// few allocations and no copying when the table grows, and a folder of ten
// names costs one small block.
struct DirList::NameBlocks {
    static constexpr std::size_t kFirstBlock = 4 * 1024;
    static constexpr std::size_t kLargestBlock = 256 * 1024;

    const char* store(std::string_view name)
    {
        if (name.size() > left) {
            nextSize = std::min(kLargestBlock, blocks.empty() ? kFirstBlock : nextSize * 2);
            const std::size_t size = std::max(nextSize, name.size());
            blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
            next = blocks.back().get();
            left = size;
        }
        char* stored = next;
        if (!name.empty())
            std::memcpy(stored, name.data(), name.size());
        next += name.size();
        left -= name.size();
        return stored;
    }

    std::vector<std::unique_ptr<char[]>> blocks;
    char* next = nullptr;
    std::size_t left = 0;
    std::size_t nextSize = 0;
};

DirList::DirList(std::string path) : DirList(std::move(path), 0) {}

DirList::DirList(std::string path, std::int32_t level)
    : level(level), path(std::move(path)), names(std::make_unique<NameBlocks>())
{
}

DirList::DirList(DirList&&) noexcept = default;
DirList& DirList::operator=(DirList&&) noexcept = default;
DirList::~DirList() = default;

namespace {

// The first eight bytes of the key mark + name, big-endian, zero past its end.
// Ordering by it never contradicts the key order, so only equal prefixes need
// the full comparison, which keeps most comparisons out of the names' memory.
std::uint64_t keyPrefix(char mark, std::string_view name)
{
    std::uint64_t prefix = static_cast<unsigned char>(mark);
    const std::size_t taken = std::min<std::size_t>(name.size(), 7);
    for (std::size_t k = 0; k < taken; ++k)
        prefix = (prefix << 8) | static_cast<unsigned char>(name[k]);
    return prefix << (8 * (7 - taken));
}

} // namespace

void DirList::add(std::string_view name, std::string_view kind)
{
    if (kind.size() != 1)
        throw std::invalid_argument("a kind mark is one byte");
    if (!names)
        names = std::make_unique<NameBlocks>();
    // The table grows: a folder of a hundred thousand photos loses nothing.
    entries.push_back({keyPrefix(kind[0], name), names->store(name),
                       static_cast<std::uint32_t>(name.size()), kind[0]});
}

void DirList::clear()
{
    entries.clear();
    entries.shrink_to_fit();
    names = std::make_unique<NameBlocks>();
}

namespace {

// Kind mark, then name as unsigned bytes (string_view compares as memcmp
// does), a name that is a prefix of the other first.
template <typename Entry>
int keyCompare(const Entry& a, const Entry& b)
{
    if (a.kind != b.kind)
        return static_cast<unsigned char>(a.kind) < static_cast<unsigned char>(b.kind) ? -1 : 1;
    return std::string_view(a.name, a.length).compare(std::string_view(b.name, b.length));
}

} // namespace

bool DirList::precedes(std::int32_t i, std::int32_t j) const
{
    return keyCompare(entries[static_cast<std::size_t>(i)], entries[static_cast<std::size_t>(j)]) < 0;
}

void DirList::sort()
{
    // Ascending key order in O(n log n). Entries with equal keys are the same
    // mark and name, so which of them goes first cannot show.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        return keyCompare(a, b) < 0;
    });
}

bool DirList::isDirectory(const std::string& name) const
{
    return (platform::getFileAttributes(platform::joinPath(path, name)) &
            platform::kAttributeDirectory) != 0;
}

std::string DirList::nameAt(std::int32_t i) const
{
    return std::string(nameRef(i));
}
