#include "engine/archive_sniff.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace archive_sniff {
namespace {

constexpr std::size_t kHead = 4096;
constexpr std::size_t kEndRecord = 22;
constexpr std::uint64_t kIsoSignatureAt = 32769; // ISO 9660's first volume descriptor, "CD001"
constexpr std::size_t kTarBlock = 512;

bool startsWith(std::string_view bytes, std::string_view prefix, std::size_t at = 0)
{
    return bytes.size() >= at + prefix.size() && bytes.substr(at, prefix.size()) == prefix;
}

// A TAR header without the "ustar" mark (the oldest form): its checksum holds.
bool isTarHeader(std::string_view block)
{
    if (block.size() < kTarBlock || block[0] == '\0')
        return false;
    unsigned sum = 0;
    for (std::size_t k = 0; k < kTarBlock; ++k)
        sum += (k >= 148 && k < 156) ? ' ' : static_cast<unsigned char>(block[k]);
    unsigned stated = 0;
    bool digits = false;
    for (std::size_t k = 148; k < 156; ++k) {
        const char c = block[k];
        if (c >= '0' && c <= '7') {
            stated = stated * 8 + static_cast<unsigned>(c - '0');
            digits = true;
        } else if (c != ' ' && c != '\0') {
            return false;
        } else if (digits) {
            break;
        }
    }
    return digits && stated == sum;
}


// The first block of a gzip stream, inflated from the file's first bytes;
// empty when they do not give one.
std::string_view firstInflated(std::string_view compressed, std::array<char, kTarBlock>& out)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) // a gzip header, not a bare zlib one
        return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_SYNC_FLUSH);
    const std::size_t made = out.size() - stream.avail_out;
    inflateEnd(&stream);
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
        return {};
    return {out.data(), made};
}

// Whether a stream's first block starts a TAR or a cpio, the formats a
// compressed stream holds.
bool startsStreamArchive(std::string_view block)
{
    return startsWith(block, "07070") || startsWith(block, "\xC7\x71") || startsWith(block, "\x71\xC7") ||
           startsWith(block, "ustar", 257) || isTarHeader(block);
}

} // namespace

Kind of(platform::ReadOnlyFile& file)
{
    const std::uint64_t size = file.size();
    std::array<char, kHead> head{};
    const std::size_t headLength = static_cast<std::size_t>(std::min<std::uint64_t>(size, kHead));
    if (!file.readAllAt(0, head.data(), headLength))
        return Kind::None;
    const std::string_view bytes(head.data(), headLength);

    if (size >= kEndRecord) {
        char end[kEndRecord];
        if (file.readAllAt(size - kEndRecord, end, kEndRecord) && startsWith({end, kEndRecord}, "PK\x05\x06"))
            return Kind::Zip;
    }
    // gzip, by far the commonest (manual pages, change logs), is inflated
    // here as far as its first block: only a TAR or a cpio is worth the library.
    if (startsWith(bytes, "\x1F\x8B")) {
        std::array<char, kTarBlock> block{};
        return startsStreamArchive(firstInflated(bytes, block)) ? Kind::Compressed : Kind::None;
    }
    // Other compressed streams: compress, bzip2, xz, zstd, lz4 (and its
    // legacy form), lzip, lzma, and RPM's wrapper around a compressed cpio.
    for (const std::string_view magic :
         {std::string_view("\x1F\x9D"), std::string_view("BZh"),
          std::string_view("\xFD" "7zXZ\x00", 6), std::string_view("\x28\xB5\x2F\xFD"),
          std::string_view("\x04\x22\x4D\x18"), std::string_view("\x02\x21\x4C\x18"), std::string_view("LZIP"),
          std::string_view("\x5D\x00\x00", 3), std::string_view("\xED\xAB\xEE\xDB")})
        if (startsWith(bytes, magic))
            return Kind::Compressed;
    // Archive formats by their own marks; a ZIP whose directory record does not
    // end the file (a comment after it) by its first entry; programs ("MZ"),
    // which a self-extracting archive follows.
    for (const std::string_view magic :
         {std::string_view("PK\x03\x04"), std::string_view("PK\x05\x06"), std::string_view("PK\x07\x08"),
          std::string_view("7z\xBC\xAF\x27\x1C"), std::string_view("Rar!\x1A\x07"), std::string_view("MSCF"),
          std::string_view("!<arch>\n"), std::string_view("xar!"), std::string_view("WARC/"),
          std::string_view("07070"), std::string_view("\xC7\x71"), std::string_view("\x71\xC7"),
          std::string_view("MZ")})
        if (startsWith(bytes, magic))
            return Kind::Other;
    if (startsWith(bytes, "-lh", 2) || startsWith(bytes, "-lz", 2) || startsWith(bytes, "ustar", 257) ||
        isTarHeader(bytes))
        return Kind::Other;
    if (size >= kIsoSignatureAt + 5) {
        char mark[5];
        if (file.readAllAt(kIsoSignatureAt, mark, 5) && std::string_view(mark, 5) == "CD001")
            return Kind::Other;
    }
    return Kind::None;
}

} // namespace archive_sniff
