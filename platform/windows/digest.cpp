/*
 * Computes a SHA-256 with the Windows cryptography API and returns it as 64 lowercase hex digits.
 * One flag carries success from step to step: after a failure the remaining steps are skipped, the
 * handles already opened are still released, and only then is the error thrown.
 */
#include "platform/digest.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace platform {

std::string sha256Hex(std::string_view bytes)
{
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    std::array<UCHAR, 32> digest{};
    bool done = BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) >= 0 &&
                BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) >= 0;
    // BCryptHashData takes at most a ULONG at a time.
    for (std::size_t at = 0; done && at < bytes.size();) {
        // Steps of 1 GiB fit a ULONG; empty input skips the loop and still gets its digest.
        const ULONG step = static_cast<ULONG>(std::min<std::size_t>(bytes.size() - at, 1u << 30));
        done = BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data() + at)), step, 0) >= 0;
        at += step;
    }
    done = done && BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0) >= 0;
    // The hash is destroyed before the provider it was created from is closed.
    if (hash != nullptr)
        BCryptDestroyHash(hash);
    if (algorithm != nullptr)
        BCryptCloseAlgorithmProvider(algorithm, 0);
    if (!done)
        throw std::runtime_error("SHA-256 is not available");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (const UCHAR byte : digest) {
        // High half first: 0xA7 gives "a7".
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0x0Fu]);
    }
    return text;
}

} // namespace platform
