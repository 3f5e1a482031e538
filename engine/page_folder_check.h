#pragma once
// The listing never writes into what it lists: before anything is written, the
// page folder outDir/listName is compared with the source folder by identity
// (device and inode along their real paths, not by the paths' text).

#include "platform/exception.h"

#include <string>
#include <string_view>

namespace page_folder_check {

enum class Overlap {
    None,
    IsSource,      // the page folder is the source folder itself
    InsideSource,  // the page folder lies inside the source folder
    HoldsSource,   // the source folder lies inside the page folder
};

// Where the page folder lies against the source. A folder that cannot be
// opened overlaps nothing: the run then fails where it would have failed.
Overlap overlapOf(const std::string& source, const std::string& outDir, std::string_view listName);

// Raised by generate, before anything is written, when the page folder
// overlaps the source. The message is English; front ends may show their own.
class EPageFolderOverlap : public platform::Exception {
public:
    EPageFolderOverlap(Overlap overlap, const std::string& pageFolder, const std::string& source);
    Overlap overlap() const { return overlap_; }

private:
    Overlap overlap_;
};

} // namespace page_folder_check
