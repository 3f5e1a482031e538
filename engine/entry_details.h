#pragma once
// Sizes and dates of a folder's entries, for listings made with details, and
// their short Portuguese forms. They are read once the folder's table is
// sorted, through the folder the walk still holds open (details_reader.h): one
// stat per entry, no second pass over the tree, no table of names.
//
// Sizes step by thousands, as disc and drive makers count: 0 to 999 bytes as
// "512 B", then "1,0 kB" to "999,9 kB", then MB, GB, TB, PB and EB the same
// way, one decimal rounded half up, decimal comma.
// Dates are the modification time in local time, "2005-07-14 10:32".

#include "platform/file_details.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace entry_details {

std::string shortSize(std::uint64_t bytes);
// Empty when the time cannot be shown in local time.
std::string shortTime(std::int64_t secondsSinceEpoch);

// The details of a sorted table's entries, by index; empty where an entry
// could not be read, and for "..".
using TableDetails = std::vector<std::optional<platform::FileDetails>>;

// shortTime for a page's worth of entries: files copied or installed together
// share their time, so the last one is kept.
class TimeTexts {
public:
    const std::string& of(std::int64_t secondsSinceEpoch);

private:
    std::optional<std::int64_t> seconds_;
    std::string text_;
};

} // namespace entry_details
