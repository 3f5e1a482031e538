/*
 * Finds the central directory of a ZIP at the end of a file and lists its entries without
 * unpacking their contents. find() must succeed first: it locates the end record, or the larger
 * ZIP64 one, and sets the directory's bounds, entry count and reading position from it. next()
 * then decodes one entry per call, drawing header, name, extra fields and comment in stored order
 * through take(), which serves them from a window sliding over the file. When next() returns
 * false, an empty error_ means the entries have run out; once error_ is set, later calls return
 * false too.
 */
#include "engine/zip_directory.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace zip_directory {
namespace {

constexpr std::size_t kWindow = 256 * 1024;
constexpr std::size_t kEndRecord = 22;
// The comment's length is a 16-bit field, so an end record that closes the file starts within its
// last 22 + 65535 = 65557 bytes.
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr std::size_t kZip64Locator = 20;
constexpr std::size_t kZip64EndRecord = 56;
constexpr std::size_t kDirectoryHeader = 46;

std::uint16_t u16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t u32(const unsigned char* p)
{
    // Each byte is widened before its shift: a top byte of 0x80 or more, shifted by 24 as a plain
    // int, would not fit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t u64(const unsigned char* p)
{
    return static_cast<std::uint64_t>(u32(p)) | (static_cast<std::uint64_t>(u32(p + 4)) << 32);
}

bool signature(const unsigned char* p, unsigned char third, unsigned char fourth)
{
    return p[0] == 'P' && p[1] == 'K' && p[2] == third && p[3] == fourth;
}


// An MS-DOS date and time, which ZIP stores in local time.
std::int64_t dosTime(std::uint16_t time, std::uint16_t date)
{
    // For example, date 0x5A21 holds 45, 1 and 1, and time 0x6000 holds 12, 0 and 0: noon on 1
    // January 2025. Seconds are stored halved, so odd ones are lost. A zero month or day is not
    // rejected; mktime carries it back into the month before.
    std::tm parts{};
    parts.tm_year = ((date >> 9) & 0x7F) + 80;
    parts.tm_mon = ((date >> 5) & 0x0F) - 1;
    parts.tm_mday = date & 0x1F;
    parts.tm_hour = (time >> 11) & 0x1F;
    parts.tm_min = (time >> 5) & 0x3F;
    parts.tm_sec = (time & 0x1F) * 2;
    // Leaves it to mktime to decide whether summer time applied on that date.
    parts.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&parts));
}

// Windows' file times count 100 ns from 1601.
constexpr std::uint64_t kFileTimeTo1970 = 116444736000000000ull;

// The UNIX mode's kind bits, where the entry was made on a UNIX system.
constexpr std::uint32_t kKindBits = 0170000;
constexpr std::uint32_t kFolderKind = 0040000;
constexpr std::uint32_t kLinkKind = 0120000;
constexpr std::uint32_t kDosFolder = 0x10;

constexpr std::uint16_t kUtf8Flag = 0x0800;
constexpr std::uint16_t kEncryptedDirectoryFlag = 0x2000;

} // namespace

bool Directory::find()
{
    const std::uint64_t size = file_.size();
    if (size < kEndRecord)
        return false;
    const std::size_t tailLength = static_cast<std::size_t>(std::min<std::uint64_t>(size, kEndRecord + kLongestComment));
    std::vector<unsigned char> tail(tailLength);
    const std::uint64_t tailStart = size - tailLength;
    if (!file_.readAllAt(tailStart, tail.data(), tailLength))
        return false;
    // The record whose comment ends the file: a ZIP that is only part of a
    // file (the last member of a TAR, say) is not this file's content.
    std::size_t at = tailLength - kEndRecord + 1;
    const unsigned char* record = nullptr;
    // Searches backwards, starting where a record without a comment would lie. In a 1000-byte file
    // with a 5-byte comment the match is at 973, since 973 + 22 + 5 = 1000; the length test also
    // passes over signature bytes that merely occur inside a comment.
    while (at-- > 0) {
        const unsigned char* p = tail.data() + at;
        if (signature(p, 5, 6) && at + kEndRecord + u16(p + 20) == tailLength) {
            record = p;
            break;
        }
    }
    if (record == nullptr)
        return false;
    const std::uint64_t recordAt = tailStart + static_cast<std::uint64_t>(record - tail.data());
    if (u16(record + 4) != 0 || u16(record + 6) != 0)
        return false; // split over volumes: the library says so
    std::uint64_t entries = u16(record + 10);
    std::uint64_t directorySize = u32(record + 12);
    std::uint64_t directoryEnd = recordAt;
    if (entries == 0xFFFF || directorySize == 0xFFFFFFFF || u32(record + 16) == 0xFFFFFFFF) {
        // ZIP64: a locator just before the record points at the larger record.
        unsigned char locator[kZip64Locator];
        unsigned char larger[kZip64EndRecord];
        if (recordAt < kZip64Locator || !file_.readAllAt(recordAt - kZip64Locator, locator, kZip64Locator) ||
            !signature(locator, 6, 7))
            return false;
        const std::uint64_t largerAt = u64(locator + 8);
        if (largerAt + kZip64EndRecord > recordAt || !file_.readAllAt(largerAt, larger, kZip64EndRecord) ||
            !signature(larger, 6, 6))
            return false;
        entries = u64(larger + 32);
        directorySize = u64(larger + 40);
        // The larger record stands between the directory and the end record, so the directory ends
        // there instead.
        directoryEnd = largerAt;
    }
    // The directory ends where the record begins; data put before the ZIP (a
    // self-extracting program) moves it and its stated offset alike.
    if (directorySize > directoryEnd)
        return false;
    // Counted back from the end, not taken from the stated offset: a directory of 600 bytes ending
    // at 10000 starts at 9400.
    start_ = directoryEnd - directorySize;
    end_ = directoryEnd;
    entries_ = entries;
    position_ = start_;
    // The start is computed, so it is confirmed by a header signature there; an empty ZIP has no
    // header to check.
    if (entries_ > 0) {
        unsigned char first[4];
        if (!file_.readAllAt(start_, first, 4) || !signature(first, 1, 2))
            return false;
    }
    return true;
}

// Hands out the next `length` bytes and moves past them, failing if they would cross the
// directory's end. The pointer leads into window_ and holds only until the next call, which may
// refill it.
bool Directory::take(std::size_t length, const unsigned char*& bytes)
{
    if (length > end_ - position_)
        return false;
    if (position_ < windowStart_ || position_ + length > windowStart_ + window_.size()) {
        // Reads ahead by kWindow so that small headers share one file read, but takes more when a
        // single piece is longer, and never goes past the directory's end.
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(length, kWindow), end_ - position_));
        window_.resize(wanted);
        if (!file_.readAllAt(position_, window_.data(), wanted))
            return false;
        windowStart_ = position_;
    }
    bytes = window_.data() + (position_ - windowStart_);
    position_ += length;
    return true;
}

bool Directory::next(archive_reader::Entry& entry)
{
    if (!error_.empty() || read_ == entries_)
        return false;
    const unsigned char* header = nullptr;
    if (!take(kDirectoryHeader, header)) {
        error_ = "Truncated ZIP central directory";
        return false;
    }
    if (!signature(header, 1, 2)) {
        error_ = "Invalid central directory signature";
        return false;
    }
    const std::uint16_t madeBy = u16(header + 4);
    const std::uint16_t flags = u16(header + 8);
    if ((flags & kEncryptedDirectoryFlag) != 0) {
        error_ = "the ZIP's central directory is encrypted";
        return false;
    }
    const std::uint16_t time = u16(header + 12);
    const std::uint16_t date = u16(header + 14);
    std::uint64_t size = u32(header + 24);
    const std::size_t nameLength = u16(header + 28);
    const std::size_t extraLength = u16(header + 30);
    const std::size_t commentLength = u16(header + 32);
    const std::uint32_t external = u32(header + 38);
    const std::uint32_t compressedField = u32(header + 20);
    const std::uint32_t offsetField = u32(header + 42);

    const unsigned char* name = nullptr;
    if (!take(nameLength, name)) {
        error_ = "Truncated ZIP central directory";
        return false;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(name), nameLength);
    // The path is set before the extra fields and comment are read, so an entry is complete only
    // when next() returns true.
    entry.path = (flags & kUtf8Flag) != 0 ? std::string(bytes) : archive_reader::zipNameText(bytes);

    // Entries packed together share their time: the last one is kept, since
    // turning a local time into UTC is the dearest step here.
    if (!lastDos_ || lastDos_->first != ((static_cast<std::uint32_t>(date) << 16) | time))
        lastDos_.emplace((static_cast<std::uint32_t>(date) << 16) | time, dosTime(time, date));
    // The fallback: a UTC time in the extra fields below replaces it, and if several are present
    // the last one wins.
    std::int64_t modified = lastDos_->second;
    const unsigned char* extra = nullptr;
    if (!take(extraLength, extra)) {
        error_ = "Truncated ZIP central directory";
        return false;
    }
    // Each field is a 2-byte id, a 2-byte length and its data, so one with 9 bytes of data
    // advances `at` by 13. A field that overruns the block ends the loop, keeping what earlier
    // fields gave.
    for (std::size_t at = 0; at + 4 <= extraLength;) {
        const std::uint16_t id = u16(extra + at);
        const std::size_t length = u16(extra + at + 2);
        const unsigned char* field = extra + at + 4;
        if (at + 4 + length > extraLength)
            break;
        if (id == 0x0001 && size == 0xFFFFFFFF && length >= 8) {
            size = u64(field); // ZIP64: the sizes that did not fit come here, the full size first
        } else if (id == 0x5455 && length >= 5 && (field[0] & 1) != 0) {
            // Read as signed, so that times before 1970 come out negative.
            modified = static_cast<std::int32_t>(u32(field + 1)); // UNIX time, UTC
        } else if (id == 0x000A && length >= 32 && u16(field + 4) == 1 && u16(field + 6) >= 24) {
            const std::uint64_t ticks = u64(field + 8); // NTFS: the modification time first
            if (ticks >= kFileTimeTo1970)
                modified = static_cast<std::int64_t>((ticks - kFileTimeTo1970) / 10000000u);
        }
        at += 4 + length;
    }
    (void)compressedField;
    (void)offsetField;
    const unsigned char* comment = nullptr;
    if (!take(commentLength, comment)) {
        error_ = "Truncated ZIP central directory";
        return false;
    }

    // The high byte of madeBy tells the system the entry was made on: 3 is UNIX, 19 is macOS. Only
    // for these is the upper half of the external attributes read as a mode: 0x41ED0000 gives
    // 040755, whose kind bits mean a folder.
    const bool unixMade = (madeBy >> 8) == 3 || (madeBy >> 8) == 19;
    const std::uint32_t mode = external >> 16;
    const bool endsInSlash = !bytes.empty() && bytes.back() == '/';
    if (endsInSlash || (unixMade && (mode & kKindBits) == kFolderKind) || (!unixMade && (external & kDosFolder) != 0))
        entry.type = archive_reader::EntryType::Folder;
    else if (unixMade && (mode & kKindBits) == kLinkKind)
        entry.type = archive_reader::EntryType::Link;
    else
        entry.type = archive_reader::EntryType::File;
    entry.size = size;
    entry.modified = modified;
    ++read_;
    return true;
}

} // namespace zip_directory
