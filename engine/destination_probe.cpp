#include "engine/destination_probe.h"

#include "platform/path.h"
#include "platform/system_names.h"
#include "platform/utf8.h"

#include <algorithm>
#include <utility>

namespace {

// Beside the page and its "res" and "sub", never among the page folders.
constexpr std::string_view kProbeFolder = ".sonda";
constexpr std::string_view kPlainName = "aa";
// The page folder's resource folder, which the walk made before any question.
constexpr std::string_view kResourceFolder = "res";
constexpr std::string_view kResourceFolderUpper = "RES";
// The longest name the rule makes: FAT, exFAT and NTFS count 255 UTF-16 units,
// which made-up names (ASCII escapes, characters held) never pass in bytes.
constexpr std::size_t kLongestMadeName = 255;

} // namespace

DestinationProbe::DestinationProbe(platform::Folder pageFolder, std::string_view heldName)
    : pageFolder_(std::move(pageFolder))
{
    // The page folder's own name is held there: the characters inside it
    // need no probe.
    for (std::size_t at = 0; at < heldName.size();) {
        std::uint32_t codePoint = 0;
        const std::size_t length = static_cast<unsigned char>(heldName[at]) < 0x80
                                       ? 1
                                       : std::max<std::size_t>(1, platform::decodeUtf8Sequence(heldName.substr(at), codePoint));
        const std::string name = "a" + std::string(heldName.substr(at, length)) + "a";
        if (!platform::systemRefusesName(name)) {
            if (length == 1)
                bytes_[static_cast<unsigned char>(heldName[at]) * 2u] = Held;
            else
                refused_.emplace(name, false);
        }
        at += length;
    }
}

DestinationProbe::~DestinationProbe()
{
    if (probe_.isOpen()) {
        probe_ = platform::Folder();
        pageFolder_.removeChild(kProbeFolder);
    }
}

bool DestinationProbe::probeReady()
{
    if (!probeTried_) {
        probeTried_ = true;
        probe_ = pageFolder_.makeChild(kProbeFolder);
    }
    return probe_.isOpen();
}

bool DestinationProbe::makes(const std::string& name, std::error_code* why)
{
    if (!probeReady())
        return false;
    probe_.removeChild(name); // left by a run that was stopped
    const platform::Folder made = probe_.makeChild(name);
    if (why != nullptr)
        *why = made.error();
    const bool madeIt = made.isOpen();
    probe_.removeChild(name);
    return madeIt;
}

bool DestinationProbe::refusedName(const std::string& name)
{
    std::error_code why;
    if (makes(name, &why))
        return false;
    // A disc that fails, fills up or keeps the folder closed says nothing of
    // the name: it is kept, and the page folder's own make reports what is.
    if (!why || why == std::errc::io_error || why == std::errc::no_space_on_device ||
        why == std::errc::permission_denied || why == std::errc::read_only_file_system ||
        why == std::errc::interrupted || why == std::errc::too_many_files_open ||
        why == std::errc::not_enough_memory || why == std::errc::device_or_resource_busy)
        return false;
    if (!plainMade_)
        plainMade_ = makes(std::string(kPlainName));
    // Nothing can be made there: the name is not the cause, and the page
    // folder's own make reports what is.
    return *plainMade_;
}

page_folder_names::CaseFolding DestinationProbe::folding()
{
    using page_folder_names::CaseFolding;
    const std::lock_guard lock(mutex_);
    if (folding_)
        return *folding_;
    folding_ = CaseFolding::None;
    // The page folder's own "res" tells, without a write, whether ASCII folds;
    // only then is "aé" made and told from "aÉ". A destination that refuses
    // "é" only ever holds ASCII.
    if (!pageFolder_.openChild(kResourceFolder).isOpen() || !pageFolder_.openChild(kResourceFolderUpper).isOpen())
        return *folding_;
    folding_ = CaseFolding::Ascii;
    const std::string lower = "a\xC3\xA9";
    if (probeReady() && probe_.makeChild(lower).isOpen()) {
        if (probe_.openChild("a\xC3\x89").isOpen())
            folding_ = CaseFolding::Unicode;
        probe_.removeChild(lower);
    }
    return *folding_;
}

bool DestinationProbe::refuses(std::string_view character, bool atEnd)
{
    std::atomic<std::uint8_t>* known = nullptr;
    if (character.size() == 1) {
        known = &bytes_[static_cast<unsigned char>(character[0]) * 2u + (atEnd ? 1u : 0u)];
        if (const std::uint8_t answer = known->load(std::memory_order_relaxed); answer != Unknown)
            return answer == Refused;
    }
    const bool refused = refusesName(character, atEnd);
    if (known != nullptr)
        known->store(refused ? Refused : Held, std::memory_order_relaxed);
    return refused;
}

bool DestinationProbe::refusesName(std::string_view character, bool atEnd)
{
    std::string name = "a";
    name.append(character);
    if (!atEnd)
        name.push_back('a');
    if (platform::systemRefusesName(name))
        return true;
    const std::lock_guard lock(mutex_);
    if (const auto known = refused_.find(name); known != refused_.end())
        return known->second;
    bool refused = refusedName(name);
    // A dot or a space at the end that the destination drops is refused too:
    // "a." would be the folder "a".
    if (!refused && atEnd && (character == "." || character == " ") && probeReady()) {
        refused = probe_.makeChild(name).isOpen() && probe_.openChild("a").isOpen();
        probe_.removeChild(name);
    }
    refused_.emplace(std::move(name), refused);
    return refused;
}

bool DestinationProbe::refusesWhole(std::string_view name)
{
    if (platform::systemRefusesName(name))
        return true;
    // Counted as the system counts a name's length (bytes, or UTF-16 units).
    if (platform::nameLength(name) <= pageFolder_.nameLimit())
        return false;
    const std::lock_guard lock(mutex_);
    return refusedName(std::string(name));
}

std::size_t DestinationProbe::nameLimit()
{
    return std::min(pageFolder_.nameLimit(), kLongestMadeName);
}
