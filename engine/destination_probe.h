#pragma once
// What the destination holds, learnt by trying: folders made and removed again
// in a probe folder inside the listing's own page folder, never outside it.
// Which error a refused name gets differs from one file system to the next (a
// FUSE FAT answers EPERM for all, exFAT ENOENT or EILSEQ, the kernel's drivers
// EINVAL, EILSEQ or ENAMETOOLONG), so no error code is trusted: a name counts
// as refused when it fails where a plain name is made. Each answer is asked
// once per run and kept; the walk's threads may ask at once.

#include "engine/page_folder_names.h"

#include "platform/folder.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <string_view>
#include <unordered_map>

class DestinationProbe final : public page_folder_names::Destination {
public:
    // `pageFolder`: the listing's top page folder, held for the probe's life;
    // `heldName` its name, which the destination holds.
    explicit DestinationProbe(platform::Folder pageFolder, std::string_view heldName = {});
    ~DestinationProbe() override;
    DestinationProbe(const DestinationProbe&) = delete;
    DestinationProbe& operator=(const DestinationProbe&) = delete;

    page_folder_names::CaseFolding folding() override;
    bool refuses(std::string_view character, bool atEnd) override;
    bool refusesWhole(std::string_view name) override;
    std::size_t nameLimit() override;

private:
    bool refusesName(std::string_view character, bool atEnd);
    // Whether a folder `name` can be made in the probe folder (it is removed
    // again); why not, in `why` when given.
    bool makes(const std::string& name, std::error_code* why = nullptr);
    // A name that fails counts as refused only where a plain name is made.
    bool refusedName(const std::string& name);
    bool probeReady();

    const platform::Folder pageFolder_;
    // What is known of each single byte, mid-name and at the end, asked
    // without the lock: names are mostly ASCII.
    enum Known : std::uint8_t { Unknown, Held, Refused };
    std::array<std::atomic<std::uint8_t>, 512> bytes_{};
    std::mutex mutex_;
    platform::Folder probe_;
    bool probeTried_ = false;
    std::optional<bool> plainMade_;
    std::optional<page_folder_names::CaseFolding> folding_;
    std::unordered_map<std::string, bool> refused_;
};
