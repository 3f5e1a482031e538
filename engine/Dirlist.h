#pragma once
// One folder of the tree being listed: where it is, where its page goes, how
// deep it lies, and its entries as two parallel tables (name, kind mark), plus
// the generator that writes its page folder and those of its sub-folders.

#include "platform/picture.h"
#include "platform/string_list.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class GenerateObserver;
struct GenerateWalk;
struct ListingExtras;
namespace platform {
class Folder;
}

class DirList {
public:
    static constexpr std::string_view kFolderMark = "A";
    static constexpr std::string_view kFileMark = "B";

    explicit DirList(std::string path);
    DirList(std::string path, std::int32_t level);

    // The one way in: a name and its kind mark, always together.
    void add(std::string name, std::string_view kind);
    // Forgets every entry; the folder, its level and its page's place stay.
    void clear();
    std::int32_t count() const { return static_cast<std::int32_t>(names.size()); }

    void sort();
    // Whether entry i orders before entry j: kind mark then name, compared as
    // unsigned bytes, a key that is a prefix of the other first.
    bool precedes(std::int32_t i, std::int32_t j) const;
    // Whether path + "/" + name is a folder; a failed query counts as one.
    bool isDirectory(const std::string& name) const;
    std::string nameAt(std::int32_t i) const;
    // The same without the copy, for the page and other readers on hot paths.
    const std::string& nameRef(std::int32_t i) const { return names[static_cast<std::size_t>(i)]; }
    const std::string& kindAt(std::int32_t i) const { return kinds[static_cast<std::size_t>(i)]; }

    // Writes the page folder outDir/listName and, while level < maxLevel, those
    // of the sub-folders. Each run starts from an empty table and leaves it
    // filled and sorted. Raises page_folder_check::EPageFolderOverlap, before
    // anything is written, when the page folder is, holds or lies in the source;
    // platform::EFCreateError when a file cannot be created and
    // platform::EFWriteError when one cannot be written whole; what was written
    // before stays. `extras` adds what the batch command's options ask for
    // (sizes and dates, the search index).
    void generate(bool listFiles, std::int32_t maxLevel, const platform::Picture& dirIcon,
                  const platform::Picture& fileIcon, const platform::StringList& css,
                  GenerateObserver* observer = nullptr, const ListingExtras* extras = nullptr);

    std::int32_t level = 0;
    std::string path;
    std::string listName;
    std::string outDir;

private:
    // One page folder of the walk: `source` is this folder, already open (or
    // closed: not read), `out` the open folder the page folder goes in.
    void writePageFolder(GenerateWalk& walk, const platform::Folder& source,
                         const platform::Folder& out);

    std::vector<std::string> names;
    std::vector<std::string> kinds;
};
