#include "engine/Dirlist.h"

#include "platform/file_attributes.h"
#include "platform/path.h"

#include <algorithm>
#include <numeric>
#include <utility>

DirList::DirList(std::string path) : DirList(std::move(path), 0) {}

DirList::DirList(std::string path, std::int32_t level) : level(level), path(std::move(path)) {}

void DirList::add(std::string name, std::string_view kind)
{
    // The table grows: a folder of a hundred thousand photos loses nothing.
    names.push_back(std::move(name));
    kinds.emplace_back(kind);
    ++count;
}

namespace {

// Compares the keys first1+second1 and first2+second2 byte by byte as unsigned
// values without building them: string_view compares as memcmp does.
bool keyLess(std::string_view first1, std::string_view second1, std::string_view first2,
             std::string_view second2)
{
    if (first1.size() == first2.size()) {
        int head = first1.compare(first2);
        return head != 0 ? head < 0 : second1 < second2;
    }
    // Marks of different lengths: compare across the seam. Never the case for
    // the one-letter marks the generator uses, but add() takes any text.
    std::string key1, key2;
    key1.append(first1).append(second1);
    key2.append(first2).append(second2);
    return std::string_view(key1) < std::string_view(key2);
}

} // namespace

bool DirList::precedes(std::int32_t i, std::int32_t j) const
{
    const auto a = static_cast<std::size_t>(i);
    const auto b = static_cast<std::size_t>(j);
    return keyLess(kinds[a], names[a], kinds[b], names[b]);
}

void DirList::sort()
{
    // Ascending key order in O(n log n). Entries with equal keys are the same
    // mark and name, so which of them goes first cannot show; stable anyway.
    std::vector<std::int32_t> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](std::int32_t i, std::int32_t j) { return precedes(i, j); });

    std::vector<std::string> sortedNames;
    std::vector<std::string> sortedKinds;
    sortedNames.reserve(order.size());
    sortedKinds.reserve(order.size());
    for (std::int32_t index : order) {
        sortedNames.push_back(std::move(names[static_cast<std::size_t>(index)]));
        sortedKinds.push_back(std::move(kinds[static_cast<std::size_t>(index)]));
    }
    names.swap(sortedNames);
    kinds.swap(sortedKinds);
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
