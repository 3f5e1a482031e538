#pragma once
// The steps of writing one page folder that every walk shares: making the
// folder with its "res" (and "sub") and saving the style sheet and icons into
// it, telling folders from files, and saving the page once the table is sorted.

#include "engine/page_format.h"
#include "platform/entry_kind.h"
#include "platform/folder.h"
#include "platform/picture.h"
#include "platform/string_list.h"

#include <cstdint>
#include <string>
#include <system_error>

class DirList;

namespace page_folder {

struct Resources {
    const platform::Picture& dirIcon;
    const platform::Picture& fileIcon;
    const platform::StringList& css;
};

// The open folders of one page folder.
struct Made {
    platform::Folder page;
    platform::Folder res;
    platform::Folder sub; // closed at the deepest level
    bool madeNow = false; // the page folder was made by this run: nothing to compare with
};

// Makes table.listName inside `out` (table.outDir) with "res", and "sub" while
// table.level < maxLevel, then saves the resources into "res". A folder that
// cannot be made is not reported here: the first save into it is, with the
// reason it could not be made.
Made make(const DirList& table, const platform::Folder& out, std::int32_t maxLevel,
          const Resources& resources);

// The folder read usually knows the kind already; links and file systems
// without entry types are asked, so a link to a folder is a folder. A query
// that fails counts as a folder, its reason in `why` when given.
bool isFolderEntry(const platform::Folder& source, const std::string& name, platform::EntryKind known,
                   std::error_code* why = nullptr);

// Whether a sub-folder that could not be opened is a dangling link, a link
// loop, or a folder gone since it was listed: it is listed with an empty page
// but is not an unreadable folder.
bool leadsNowhere(std::error_code why);

// Saves the page of `sorted` into its page folder.
void savePage(const DirList& sorted, const Made& made, std::int32_t maxLevel,
              const page_format::PageOptions& options = {});

} // namespace page_folder
