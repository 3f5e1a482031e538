/*
 * Hashes a byte string in one pass with Nettle's SHA-256 and returns the digest as 64 lowercase
 * hex digits, keeping nothing between calls.
 */
#include "platform/digest.h"

#include <nettle/sha2.h>

#include <array>

namespace platform {

std::string sha256Hex(std::string_view bytes)
{
    sha256_ctx context{};
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        // The high four bits go first, so 0x3A becomes "3a" and 0x05 keeps its leading zero.
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0x0Fu]);
    }
    return text;
}

} // namespace platform
