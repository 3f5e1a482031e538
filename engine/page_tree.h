#pragma once
// Where things go in a page folder: the one home of the tree's file and folder
// names, so the generator, the batch command and the wizard agree on them.

#include "platform/path.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace page_tree {

inline constexpr std::string_view kPageFile = "Lista.html";
inline constexpr std::string_view kResourceFolder = "res";
inline constexpr std::string_view kSubFolder = "sub";
inline constexpr std::string_view kStyleSheetFile = "estilo.css";
inline constexpr std::string_view kFolderIconFile = "ImgDir.bmp";
inline constexpr std::string_view kFileIconFile = "ImgArq.bmp";
// Listings made with the search option: the search page beside the top page,
// and the folder of its data pieces.
inline constexpr std::string_view kSearchPageFile = "busca.html";
inline constexpr std::string_view kSearchDataFolder = "busca";
// In the search data folder: what the listing records of itself.
inline constexpr std::string_view kSearchRecordFile = "registro.txt";
// The shelf of a destination: its page beside the listings, and its data.
inline constexpr std::string_view kShelfPageFile = "Estante.html";
inline constexpr std::string_view kShelfDataFolder = "estante";

// The entry every page lists first, by which it climbs back to its parent's
// page; it is how a page links back, not an entry of the folder.
inline constexpr std::string_view kParentName = "..";

// The deepest level the front ends offer: sub-folders get pages of their own
// down to this many levels below the top.
inline constexpr int kMaxDepth = 4;

// The most threads a walk may use.
inline constexpr int kMaxJobs = 64;

// Whether the sub-folders of a folder at `level` get page folders of their
// own in a listing `maxLevel` deep: the one rule that decides where the page
// tree stops.
constexpr bool hasSubPages(std::int32_t level, std::int32_t maxLevel)
{
    return level < maxLevel;
}

// The page folder of a listing: the destination joined with the listing name.
inline std::string pageFolder(std::string_view outDir, std::string_view listName)
{
    return platform::joinPath(outDir, listName);
}

// The page inside a page folder.
inline std::string pageOf(std::string_view pageFolder)
{
    return platform::joinPath(pageFolder, kPageFile);
}

} // namespace page_tree
