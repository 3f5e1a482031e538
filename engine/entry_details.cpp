#include "engine/entry_details.h"

#include <array>
#include <ctime>

namespace entry_details {

std::string shortSize(std::uint64_t bytes)
{
    if (bytes < 1000)
        return std::to_string(bytes) + " B";
    // An exabyte is past any 64-bit size (18,4 EB at most): nothing grows past it.
    static constexpr std::array<std::string_view, 6> kUnits = {"kB", "MB", "GB", "TB", "PB", "EB"};
    // Tenths of the unit, rounded half up without overflow; a figure that
    // rounds to 1000,0 moves on to the next unit ("999,95 kB" is "1,0 MB").
    const auto tenthsOf = [bytes](std::uint64_t unit) {
        const std::uint64_t tenth = unit / 10;
        return bytes / tenth + (bytes % tenth >= tenth / 2 ? 1 : 0);
    };
    std::uint64_t unit = 1000;
    std::size_t step = 0;
    std::uint64_t tenths = tenthsOf(unit);
    while (tenths >= 10000 && step + 1 < kUnits.size()) {
        unit *= 1000;
        ++step;
        tenths = tenthsOf(unit);
    }
    std::string text = std::to_string(tenths / 10);
    text.push_back(',');
    text.push_back(static_cast<char>('0' + tenths % 10));
    text.push_back(' ');
    text.append(kUnits[step]);
    return text;
}

std::string shortTime(std::int64_t secondsSinceEpoch)
{
    const auto time = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
#ifdef _WIN32
    if (::localtime_s(&local, &time) != 0)
        return {};
#else
    if (::localtime_r(&time, &local) == nullptr)
        return {};
#endif
    std::array<char, 64> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M", &local);
    return std::string(text.data(), length);
}

const std::string& TimeTexts::of(std::int64_t secondsSinceEpoch)
{
    if (seconds_ != secondsSinceEpoch) {
        text_ = shortTime(secondsSinceEpoch);
        seconds_ = secondsSinceEpoch;
    }
    return text_;
}

} // namespace entry_details
