#pragma once
// One folder of the tree being listed: where it is, where its page goes, how
// deep it lies, and its entries (name and kind mark, always together), plus
// the generator that writes its page folder and those of its sub-folders.
//
// The entries are kept compactly, because a backup folder may hold a million
// of them: the names' bytes side by side in large blocks, and per entry one
// small record with its one-byte kind mark. Sorting moves only the records.

#include "platform/picture.h"
#include "platform/string_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GenerateObserver;

class DirList {
public:
    static constexpr std::string_view kFolderMark = "A";
    static constexpr std::string_view kFileMark = "B";

    explicit DirList(std::string path);
    DirList(std::string path, std::int32_t level);
    DirList(DirList&&) noexcept;
    DirList& operator=(DirList&&) noexcept;
    ~DirList();

    // The one way in: a name and its kind mark, always together. A kind mark
    // is one byte (kFolderMark, kFileMark); any other length is refused with
    // std::invalid_argument.
    void add(std::string_view name, std::string_view kind);
    // Forgets every entry; the folder, its level and its page's place stay.
    void clear();
    std::int32_t count() const { return static_cast<std::int32_t>(entries.size()); }

    void sort();
    // Whether entry i orders before entry j: kind mark then name, compared as
    // unsigned bytes, a key that is a prefix of the other first.
    bool precedes(std::int32_t i, std::int32_t j) const;
    // Whether path + "/" + name is a folder; a failed query counts as one.
    bool isDirectory(const std::string& name) const;
    std::string nameAt(std::int32_t i) const;
    // The same without the copy, for the page and other readers on hot paths;
    // valid until the table is cleared or destroyed.
    std::string_view nameRef(std::int32_t i) const
    {
        const Entry& entry = entries[static_cast<std::size_t>(i)];
        return {entry.name, entry.length};
    }
    std::string_view kindAt(std::int32_t i) const
    {
        return {&entries[static_cast<std::size_t>(i)].kind, 1};
    }

    // Writes the page folder outDir/listName and, while the depth allows, those
    // of the sub-folders: the default page tree, walked with one job (see
    // walk.h, which the batch command's options use directly). Each run starts
    // from an empty table and leaves it filled and sorted. Raises
    // page_folder_check::EPageFolderOverlap, before anything is written, when
    // the page folder is, holds or lies in the source;
    // platform::EFCreateError when a file cannot be created and
    // platform::EFWriteError when one cannot be written whole; what was written
    // before stays.
    void generate(bool listFiles, std::int32_t maxLevel, const platform::Picture& dirIcon,
                  const platform::Picture& fileIcon, const platform::StringList& css,
                  GenerateObserver* observer = nullptr);

    std::int32_t level = 0;
    std::string path;
    std::string listName;
    std::string outDir;

private:
    struct Entry {
        std::uint64_t prefix; // the key's first eight bytes, big-endian, for sorting
        const char* name;     // in one of the name blocks
        std::uint32_t length;
        char kind;
    };
    // Blocks that never move once made, so entries can point into them.
    struct NameBlocks;

    std::vector<Entry> entries;
    std::unique_ptr<NameBlocks> names;
};
