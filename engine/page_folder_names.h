#pragma once
// The page folder of each sub-folder, where the destination cannot hold its
// name or would take it for an earlier sibling's. Names it holds are left as
// they are; only the others change, by one fixed rule:
//
// - The sub-folders with pages are taken in page order (byte order). The first
//   of those that the destination takes for the same name once case is folded
//   keeps its name, if the destination holds it.
// - Every other one is written with each byte that the destination refuses,
//   each "%", and (when it would share a folder with an earlier sibling) each
//   character that folding changes, as %XX (hex, upper case, one per byte); a
//   name the destination still refuses as a whole (a device name) has its first
//   character so written, and a refused dot or space at the end too.
// - Escapes that make it longer than the destination takes are cut off at the
//   end, never inside an escape or a character.
// - Where that name is taken by a sibling already (a page folder kept or made
//   earlier in page order), "~2", "~3", ... is added until it is not.
//
// So the page folders depend only on the sibling names and on what the
// destination refuses and folds: every run over the same tree finds the same.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace page_folder_names {

enum class CaseFolding { None, Ascii, Unicode };

// What the destination holds, as the rule asks it.
class Destination {
public:
    virtual ~Destination() = default;
    // How the destination compares names; asked only when siblings may clash.
    virtual CaseFolding folding() = 0;
    // Whether a name holding `character` (one UTF-8 character, or one byte that
    // is none) is refused there; `atEnd` asks about it as a name's last one.
    virtual bool refuses(std::string_view character, bool atEnd) = 0;
    // Whether `name`, each of its characters held, is refused as a whole.
    virtual bool refusesWhole(std::string_view name) = 0;
    // The longest page folder name the rule may make, in bytes.
    virtual std::size_t nameLimit() = 0;
};

enum class Reason {
    Refused,      // the destination cannot hold the name
    SharesFolder, // the destination takes it for an earlier sibling's name
};

struct Renamed {
    std::size_t index; // among the names given
    std::string pageFolder;
    Reason reason;
    std::size_t sharedWith; // with SharesFolder, the sibling that keeps the name
};

// `names`: the sub-folders that get pages, in page order. Returns those whose
// page folder is not their name, in that order.
std::vector<Renamed> assign(const std::vector<std::string_view>& names, Destination& destination);

// The name `name` folded as `folding` compares names.
std::string folded(std::string_view name, CaseFolding folding);

} // namespace page_folder_names
