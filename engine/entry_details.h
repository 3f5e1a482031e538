#pragma once
// Sizes and dates of a folder's entries, for listings made with details: read
// during the walk, kept by name until the page is written, and their short
// Portuguese forms.
//
// Sizes step by thousands, as disc and drive makers count: 0 to 999 bytes as
// "512 B", then "1,0 kB" to "999,9 kB", then MB, GB and TB the same way, one
// decimal rounded half up, decimal comma; past 999,9 TB the figure grows in TB.
// Dates are the modification time in local time, "2005-07-14 10:32".

#include "platform/file_details.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace entry_details {

std::string shortSize(std::uint64_t bytes);
// Empty when the time cannot be shown in local time.
std::string shortTime(std::int64_t secondsSinceEpoch);

// The details of one folder's entries, by entry name.
class FolderDetails {
public:
    void record(const std::string& name, const platform::FileDetails& details);
    // Null when the entry could not be read.
    const platform::FileDetails* find(const std::string& name) const;
    void clear() { byName_.clear(); }

private:
    std::unordered_map<std::string, platform::FileDetails> byName_;
};

} // namespace entry_details
