#include "platform/streamed_save.h"

#include <algorithm>
#include <cstring>

// What a save does the same on every system; the system's calls are in
// posix/ and windows/.

namespace platform {

void StreamedSave::write(std::string_view piece)
{
    if (part_) {
        writeAll(piece);
        return;
    }
    const unsigned long long before = matched_;
    if (compare(piece))
        return;
    const auto agreed = static_cast<std::size_t>(matched_ - before);
    startReplacement();
    writeAll(piece.substr(agreed));
}

std::size_t StreamedSave::agreeing(std::string_view piece, const char* buffer, std::size_t read)
{
    // Equal is the common case, and memcmp tells it fastest.
    if (std::memcmp(piece.data(), buffer, read) == 0)
        return read;
    return static_cast<std::size_t>(
        std::mismatch(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(read), buffer).first -
        piece.begin());
}

} // namespace platform
