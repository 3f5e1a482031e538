#pragma once
// What a folder read already tells about an entry, so the caller can skip an
// attribute query; Unknown (links, file systems without entry types) means ask.

#include <cstdint>

namespace platform {

enum class EntryKind : std::uint8_t { Unknown, Folder, Other };

} // namespace platform
