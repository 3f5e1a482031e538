#pragma once
// The names of a save's temporary files, ".ordivex-PID-N.tmp": the process
// that made it and a count of its own. A run that was killed leaves them
// behind; a later run that writes the same folders removes them (see
// removeLeftoverTemporaries in streamed_save.h), so the rule that tells them
// lives here beside the one that makes them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::temporary_name {

std::string make(std::uint64_t process, std::uint64_t count);

// The process a temporary's name holds; nothing for any other name.
std::optional<std::uint64_t> processOf(std::string_view name);

} // namespace platform::temporary_name
