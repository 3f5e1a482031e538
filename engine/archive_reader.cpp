#include "engine/archive_reader.h"

#include "platform/utf8.h"
#include "platform/utf8_names.h"
#include "platform/wtf8.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cwchar>
#include <vector>

namespace archive_reader {
namespace {

// Code page 437 from 0x80 up, as code points.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Reads after a jump start small, since a seekable format mostly jumps from
// one header to the next; reads in a row grow, since a stream is read through.
// A jump that lands in what was read last is served from it.
constexpr std::size_t kSmallestRead = 4 * 1024;
constexpr std::size_t kLargestRead = 256 * 1024;

// Bounds on the work an archive may cost, so that a malformed one that sends
// the library round in circles is stopped: bytes read from the file (its
// size kReadRounds times, plus kAllowance), and blocks handed over and
// entries listed (one per kBytesPerStep of the file, plus kAllowedSteps).
constexpr std::uint64_t kReadRounds = 8;
constexpr std::uint64_t kAllowance = 64ull * 1024 * 1024;
constexpr std::uint64_t kBytesPerStep = 16;
constexpr std::uint64_t kAllowedSteps = 1024 * 1024;

// The library's error number for reasons of its caller's.
constexpr int kOwnReason = -1;

// A header the library asks to retry this many times in a row is given up.
constexpr int kRetries = 16;

#ifdef _WIN32
// The bytes that read as `units` in code page 437; false when a character is
// not in it.
bool cp437Bytes(std::u16string_view units, std::string& bytes)
{
    bytes.clear();
    for (const char16_t unit : units) {
        if (unit < 0x80) {
            bytes.push_back(static_cast<char>(unit));
            continue;
        }
        const auto* found = std::find(std::begin(kCp437High), std::end(kCp437High), unit);
        if (found == std::end(kCp437High))
            return false;
        bytes.push_back(static_cast<char>(0x80 + (found - std::begin(kCp437High))));
    }
    return true;
}
#endif

void addOtherFormats(archive* a)
{
    archive_read_support_format_7zip(a);
    archive_read_support_format_ar(a);
    archive_read_support_format_cab(a);
    archive_read_support_format_iso9660(a);
    archive_read_support_format_lha(a);
    archive_read_support_format_rar(a);
    archive_read_support_format_rar5(a);
    archive_read_support_format_warc(a);
    archive_read_support_format_xar(a);
    archive_read_support_format_zip(a);
}

} // namespace

std::string zipNameText(std::string_view bytes)
{
    if (platform::isUtf8(bytes))
        return std::string(bytes);
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        platform::appendUtf8Sequence(text, byte < 0x80 ? byte : kCp437High[byte - 0x80]);
    }
    return text;
}

struct Reader::State {
    platform::ReadOnlyFile& file;
    archive* handle = nullptr;
    std::vector<char> window = std::vector<char>(kLargestRead);
    std::uint64_t windowStart = 0;
    std::size_t windowLength = 0;
    std::uint64_t position = 0;
    std::size_t nextRead = kSmallestRead;
    std::uint64_t bytesRead = 0;
    std::uint64_t steps = 0;
    bool overWorked = false;
    bool isZip = false;

    explicit State(platform::ReadOnlyFile& file) : file(file) {}
    ~State()
    {
        if (handle != nullptr)
            archive_read_free(handle);
    }

    bool withinBounds()
    {
        const std::uint64_t size = file.size();
        if (bytesRead > size * kReadRounds + kAllowance || steps > size / kBytesPerStep + kAllowedSteps)
            overWorked = true;
        return !overWorked;
    }

    void fail(archive* a, const char* why)
    {
        archive_set_error(a, kOwnReason, "%s", why);
    }

    static la_ssize_t readBlock(archive* a, void* self, const void** block)
    {
        State& state = *static_cast<State*>(self);
        ++state.steps;
        if (!state.withinBounds()) {
            state.fail(a, "the archive's headers lead round in circles");
            return -1;
        }
        if (state.position < state.windowStart || state.position >= state.windowStart + state.windowLength) {
            const std::ptrdiff_t got = state.file.readAt(state.position, state.window.data(), state.nextRead);
            if (got < 0) {
                state.fail(a, state.file.error().message().c_str());
                return -1;
            }
            state.windowStart = state.position;
            state.windowLength = static_cast<std::size_t>(got);
            state.bytesRead += static_cast<std::uint64_t>(got);
            state.nextRead = std::min(kLargestRead, state.nextRead * 2);
        }
        const std::size_t skip = static_cast<std::size_t>(state.position - state.windowStart);
        const std::size_t length = state.windowLength - skip;
        *block = state.window.data() + skip;
        state.position += length;
        return static_cast<la_ssize_t>(length);
    }

    static la_int64_t seekTo(archive* a, void* self, la_int64_t offset, int whence)
    {
        State& state = *static_cast<State*>(self);
        const std::int64_t base = whence == SEEK_SET   ? 0
                                  : whence == SEEK_CUR ? static_cast<std::int64_t>(state.position)
                                                       : static_cast<std::int64_t>(state.file.size());
        const std::int64_t to = base + offset;
        if (to < 0) {
            state.fail(a, "a seek before the archive's start");
            return ARCHIVE_FATAL;
        }
        state.jumpTo(static_cast<std::uint64_t>(to));
        return to;
    }

    static la_int64_t skipAhead(archive*, void* self, la_int64_t request)
    {
        State& state = *static_cast<State*>(self);
        const std::uint64_t left = state.file.size() > state.position ? state.file.size() - state.position : 0;
        const std::uint64_t skipped = request > 0 ? std::min(static_cast<std::uint64_t>(request), left) : 0;
        state.jumpTo(state.position + skipped);
        return static_cast<la_int64_t>(skipped);
    }

    void jumpTo(std::uint64_t to)
    {
        position = to;
        if (position < windowStart || position >= windowStart + windowLength)
            nextRead = kSmallestRead;
    }
};

Reader::Reader(platform::ReadOnlyFile& file) : state_(std::make_unique<State>(file)) {}

Reader::~Reader() = default;

Reader::Opened Reader::open(Formats formats)
{
    State& state = *state_;
    state.handle = archive_read_new();
    if (state.handle == nullptr) {
        error_ = "out of memory";
        return Opened::Failed;
    }
    archive* const a = state.handle;
    // The decompressors the library has built in; none that would start an
    // outside program (lrzip, lzop, grzip).
    archive_read_support_filter_bzip2(a);
    archive_read_support_filter_compress(a);
    archive_read_support_filter_gzip(a);
    archive_read_support_filter_lz4(a);
    archive_read_support_filter_lzip(a);
    archive_read_support_filter_lzma(a);
    archive_read_support_filter_xz(a);
    archive_read_support_filter_zstd(a);
    archive_read_support_filter_rpm(a);
    archive_read_support_filter_uu(a);
    // Every archive format but mtree, a text description of files elsewhere
    // that would name files outside the archive, and "raw" and "empty", which
    // take any file for an archive.
    archive_read_support_format_tar(a);
    archive_read_support_format_cpio(a);
    if (formats == Formats::All) {
        addOtherFormats(a);
    }

#ifdef _WIN32
    // Names stored as bytes of no stated encoding (a TAR's, a cpio's) would
    // otherwise be read in the system's ANSI code page; UTF-8 gives them as
    // the Linux build shows them. A ZIP's are read as code page 437, which
    // takes every byte, and turned back into their bytes below.
    archive_read_set_options(a, "hdrcharset=UTF-8");
    archive_read_set_format_option(a, "zip", "hdrcharset", "CP437");
#endif
    archive_read_set_callback_data(a, &state);
    archive_read_set_read_callback(a, &State::readBlock);
    archive_read_set_seek_callback(a, &State::seekTo);
    archive_read_set_skip_callback(a, &State::skipAhead);
    const platform::Utf8Names utf8;
    if (archive_read_open1(a) != ARCHIVE_OK) {
        // Nothing is known to be an archive yet: a file that only looked like
        // a compressed stream (a weak signature) is the file it is.
        if (!state.overWorked)
            return Opened::NotArchive;
        const char* why = archive_error_string(a);
        error_ = why != nullptr ? why : "unreadable";
        return Opened::Failed;
    }
    return Opened::Archive;
}

bool Reader::next(Entry& entry)
{
    State& state = *state_;
    if (state.handle == nullptr || !error_.empty())
        return false;
    archive* const a = state.handle;
    const platform::Utf8Names utf8;
    archive_entry* header = nullptr;
    int result = ARCHIVE_RETRY;
    for (int tries = 0; result == ARCHIVE_RETRY && tries < kRetries; ++tries)
        result = archive_read_next_header(a, &header);
    if (result == ARCHIVE_EOF)
        return false;
    if (++state.steps, !state.withinBounds()) {
        error_ = "the archive's headers lead round in circles";
        return false;
    }
    if (result != ARCHIVE_OK && result != ARCHIVE_WARN) {
        const char* why = archive_error_string(a);
        error_ = why != nullptr ? why : "unreadable";
        return false;
    }
    // The format is known once the first header is read.
    state.isZip = (archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_ZIP;

#ifdef _WIN32
    // The library holds names in the wide form there, and its UTF-8 form goes
    // through the ANSI code page, which loses what that cannot hold; so the
    // wide form is read. Only names it kept as the bytes stored are read as
    // bytes: a Rock Ridge name, and one that did not convert.
    std::string converted;
    const char* path = nullptr;
    if (archive_format(a) != ARCHIVE_FORMAT_ISO9660_ROCKRIDGE) {
        if (const wchar_t* wide = archive_entry_pathname_w(header)) {
            const std::u16string_view units(reinterpret_cast<const char16_t*>(wide), std::wcslen(wide));
            std::string bytes;
            // A ZIP name read as code page 437 is its bytes again; one the
            // library read as UTF-8 (its flag set) mostly is not, and stays.
            converted = state.isZip && cp437Bytes(units, bytes) ? zipNameText(bytes) : platform::wtf8FromUtf16(units);
            path = converted.c_str();
        }
    }
    if (path == nullptr)
        path = archive_entry_pathname(header);
#else
    // In the UTF-8 locale set above, names come as the archive stores them,
    // converted to UTF-8 where the format says what they are in.
    const char* path = archive_entry_pathname(header);
    if (path == nullptr)
        path = archive_entry_pathname_utf8(header);
#endif
    entry.path = path == nullptr ? std::string() : state.isZip ? zipNameText(path) : std::string(path);
    const auto type = archive_entry_filetype(header);
    entry.type = type == AE_IFDIR ? EntryType::Folder : type == AE_IFLNK ? EntryType::Link : EntryType::File;
    entry.size.reset();
    if (archive_entry_size_is_set(header) != 0 && archive_entry_size(header) >= 0)
        entry.size = static_cast<std::uint64_t>(archive_entry_size(header));
    entry.modified.reset();
    if (archive_entry_mtime_is_set(header) != 0)
        entry.modified = static_cast<std::int64_t>(archive_entry_mtime(header));
    return true;
}

} // namespace archive_reader
