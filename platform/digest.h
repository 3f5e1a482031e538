#pragma once
// A SHA-256 digest, as 64 lower-case hex digits: what a listing records of
// each file it writes, so a reader can tell the file is the one written.

#include <string>
#include <string_view>

namespace platform {

std::string sha256Hex(std::string_view bytes);

} // namespace platform
