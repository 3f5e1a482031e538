#include "platform/temporary_name.h"

#include <charconv>

namespace platform::temporary_name {
namespace {

constexpr std::string_view kStart = ".ordivex-";
constexpr std::string_view kEnd = ".tmp";

// Reads the decimal number at the front of `text` and drops it; false when
// there is none or it does not fit.
bool takeNumber(std::string_view& text, std::uint64_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

} // namespace

std::string make(std::uint64_t process, std::uint64_t count)
{
    return std::string(kStart) + std::to_string(process) + "-" + std::to_string(count) + std::string(kEnd);
}

std::optional<std::uint64_t> processOf(std::string_view name)
{
    if (!name.starts_with(kStart) || !name.ends_with(kEnd))
        return std::nullopt;
    name.remove_prefix(kStart.size());
    name.remove_suffix(kEnd.size());
    std::uint64_t process = 0;
    std::uint64_t count = 0;
    if (!takeNumber(name, process) || !name.starts_with('-'))
        return std::nullopt;
    name.remove_prefix(1);
    if (!takeNumber(name, count) || !name.empty())
        return std::nullopt;
    return process;
}

} // namespace platform::temporary_name
