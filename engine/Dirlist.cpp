#include "engine/Dirlist.h"

#include "platform/file_attributes.h"
#include "platform/path.h"

#include <algorithm>
#include <cstdint>
#include <utility>

DirList::DirList(std::string path) : DirList(std::move(path), 0) {}

DirList::DirList(std::string path, std::int32_t level) : level(level), path(std::move(path)) {}

void DirList::add(std::string name, std::string_view kind)
{
    // The table grows: a folder of a hundred thousand photos loses nothing.
    names.push_back(std::move(name));
    kinds.emplace_back(kind);
}

void DirList::clear()
{
    names.clear();
    kinds.clear();
}

namespace {

// Compares the keys first1+second1 and first2+second2 byte by byte as unsigned
// values without building them (string_view compares as memcmp does); below
// zero when the first key is smaller, zero when the keys are equal.
int keyCompare(std::string_view first1, std::string_view second1, std::string_view first2,
               std::string_view second2)
{
    if (first1.size() == first2.size()) {
        int head = first1.compare(first2);
        return head != 0 ? head : second1.compare(second2);
    }
    // Marks of different lengths: compare across the seam. Never the case for
    // the one-letter marks the generator uses, but add() takes any text.
    std::string key1, key2;
    key1.append(first1).append(second1);
    key2.append(first2).append(second2);
    return std::string_view(key1).compare(key2);
}

// The first eight bytes of a key, big-endian, zero past its end. Ordering by it
// never contradicts the key order, so only equal prefixes need the full
// comparison; sorting these keeps most comparisons out of the names' memory.
std::uint64_t keyPrefix(std::string_view mark, std::string_view name)
{
    std::uint64_t prefix = 0;
    int taken = 0;
    for (std::string_view part : {mark, name})
        for (std::size_t k = 0; k < part.size() && taken < 8; ++k, ++taken)
            prefix = (prefix << 8) | static_cast<unsigned char>(part[k]);
    return taken == 0 ? 0 : prefix << (8 * (8 - taken)); // a shift by 64 is undefined
}

struct SortKey {
    std::uint64_t prefix;
    std::uint32_t index;
};

std::vector<std::string> gathered(std::vector<std::string> from, const std::vector<SortKey>& order)
{
    std::vector<std::string> to;
    to.reserve(order.size());
    for (const SortKey& key : order)
        to.push_back(std::move(from[key.index]));
    return to;
}

} // namespace

bool DirList::precedes(std::int32_t i, std::int32_t j) const
{
    const auto a = static_cast<std::size_t>(i);
    const auto b = static_cast<std::size_t>(j);
    return keyCompare(kinds[a], names[a], kinds[b], names[b]) < 0;
}

void DirList::sort()
{
    // Ascending key order in O(n log n). Entries with equal keys are the same
    // mark and name, so which of them goes first cannot show; the index breaks
    // the tie anyway, which makes the order stable.
    const std::size_t n = names.size();
    std::vector<SortKey> keys(n);
    for (std::size_t k = 0; k < n; ++k)
        keys[k] = {keyPrefix(kinds[k], names[k]), static_cast<std::uint32_t>(k)};
    std::sort(keys.begin(), keys.end(), [this](const SortKey& a, const SortKey& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const int order = keyCompare(kinds[a.index], names[a.index], kinds[b.index], names[b.index]);
        return order != 0 ? order < 0 : a.index < b.index;
    });

    // Gather the entries in their new order: reads jump about but writes run
    // straight, which beats swapping in place on a big table, and each old
    // array is freed before the next is gathered.
    names = gathered(std::move(names), keys);
    kinds = gathered(std::move(kinds), keys);
}

bool DirList::isDirectory(const std::string& name) const
{
    return (platform::getFileAttributes(platform::joinPath(path, name)) &
            platform::kAttributeDirectory) != 0;
}

std::string DirList::nameAt(std::int32_t i) const
{
    return names[static_cast<std::size_t>(i)];
}
