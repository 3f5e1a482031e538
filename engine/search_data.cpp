/*
 * Turns a listing's folders and entries into numbered script pieces and reads such pieces back as
 * plain data. Writer gathers calls in one buffer, in the order folder(), item(), endFolder(), with
 * finish() last; a buffer that reaches the limit is ended, saved and sealed with its size and
 * digest. FolderTable fills a second set of pieces in a like way, without seals. Reader walks a
 * piece with Cursor, checks each call and passes it to a Sink. Both directions share
 * isPlainScriptByte, so changing what is written plain also changes what is accepted.
 */
#include "engine/search_data.h"

#include "engine/page_text.h"
#include "engine/page_tree.h"
#include "platform/digest.h"
#include "platform/utf8.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <utility>

namespace search_data {
namespace {

void appendUnicodeEscape(std::string& out, std::uint32_t unit)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out.append("\\u");
    for (int shift = 12; shift >= 0; shift -= 4)
        out.push_back(kHex[(unit >> shift) & 0x0Fu]);
}

bool isUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Leaving out the quote and backslash keeps a string from ending early, and leaving out < > &
// keeps a name from forming markup. Cursor::escape() refuses an escape for any byte accepted here,
// so each character has a single spelling.
bool isPlainScriptByte(unsigned char byte)
{
    return byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' && byte != '<' &&
           byte != '>' && byte != '&';
}

// Reads the calls of one piece, left to right; every step either takes
// exactly what the writer writes or fails.
class Cursor {
public:
    explicit Cursor(std::string_view text) : rest_(text) {}
    bool atEnd() const { return rest_.empty(); }
    // Moves on only when the whole literal matches, so a failed take() can be followed by a try at
    // another one.
    bool take(std::string_view literal)
    {
        if (!rest_.starts_with(literal))
            return false;
        rest_.remove_prefix(literal.size());
        return true;
    }
    bool peek(char c) const { return !rest_.empty() && rest_.front() == c; }
    // A whole number as the writer writes it: no sign but for -1, no
    // leading zero, small enough for any count of entries.
    bool number(std::int64_t& value)
    {
        // The only negative number accepted. "-12" fails because a digit follows, but the cursor
        // has then already passed "-1", so a caller has to give up after a failure and not try
        // something else.
        if (take("-1")) {
            value = -1;
            return !peekDigit();
        }
        if (rest_.empty() || rest_.front() < '0' || rest_.front() > '9')
            return false;
        // "0" passes and "007" is refused, so that each value has one spelling.
        if (rest_.front() == '0' && rest_.size() > 1 && rest_[1] >= '0' && rest_[1] <= '9')
            return false;
        std::size_t length = 0;
        while (length < rest_.size() && rest_[length] >= '0' && rest_[length] <= '9')
            ++length;
        // Fifteen digits stay below 10^15, far inside 64 bits, so from_chars cannot overflow and
        // its result needs no check.
        if (length > 15)
            return false;
        std::from_chars(rest_.data(), rest_.data() + length, value);
        rest_.remove_prefix(length);
        return true;
    }
    bool string(std::string& out)
    {
        out.clear();
        if (!take("\""))
            return false;
        while (!rest_.empty()) {
            const auto byte = static_cast<unsigned char>(rest_.front());
            if (byte == '"') {
                rest_.remove_prefix(1);
                return true;
            }
            if (isPlainScriptByte(byte)) {
                out.push_back(static_cast<char>(byte));
                rest_.remove_prefix(1);
            } else if (take("\\\"")) {
                out.push_back('"');
            } else if (take("\\\\")) {
                out.push_back('\\');
            } else if (!escape(out)) {
                return false;
            }
        }
        return false;
    }

private:
    bool peekDigit() const { return !rest_.empty() && rest_.front() >= '0' && rest_.front() <= '9'; }
    bool unit(std::uint32_t& value)
    {
        if (!take("\\u") || rest_.size() < 4)
            return false;
        value = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = rest_[static_cast<std::size_t>(k)];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0)
                return false;
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        rest_.remove_prefix(4);
        return true;
    }
    // A \uXXXX escape, or a pair for a character beyond the first plane; the
    // writer never leaves a half of a pair alone, nor escapes what it writes
    // plain.
    bool escape(std::string& out)
    {
        std::uint32_t first = 0;
        if (!unit(first))
            return false;
        std::uint32_t codePoint = first;
        if (first >= 0xD800 && first <= 0xDBFF) {
            std::uint32_t second = 0;
            if (!unit(second) || second < 0xDC00 || second > 0xDFFF)
                return false;
            // Joins the two halves, ten bits each: D83D and DE00 give 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
            codePoint = 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
        } else if (first >= 0xDC00 && first <= 0xDFFF) {
            return false;
        } else if ((first < 0x80 && (isPlainScriptByte(static_cast<unsigned char>(first)) || first == '"' ||
                                     first == '\\')) ||
                   page_text::isC1Control(first)) {
            // The writer spells these characters another way: plain, with a single backslash, or,
            // for a C1 control, as U+FFFD. Accepting them here would let two different texts
            // decode to the same name.
            return false;
        }
        platform::appendUtf8Sequence(out, codePoint);
        return true;
    }

public:
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

} // namespace

bool takeScriptString(std::string_view& rest, std::string& out)
{
    // Works on its own cursor and copies the position back only on success, which is what leaves
    // `rest` untouched after a failure. `out` is overwritten either way.
    Cursor at(rest);
    if (!at.string(out))
        return false;
    rest = at.rest();
    return true;
}

// The output holds only ASCII and no raw line break, so a call stays on one line whatever the name
// contains. Damaged bytes are replaced and not refused, so reading a string back gives the text as
// shown, not necessarily the original bytes.
void appendScriptString(std::string& out, std::string_view bytes)
{
    out.push_back('"');
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (isPlainScriptByte(byte)) {
            out.push_back(static_cast<char>(byte));
            ++i;
        } else if (byte == '"' || byte == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(byte));
            ++i;
        } else if (byte < 0x80) {
            appendUnicodeEscape(out, byte);
            ++i;
        } else {
            std::uint32_t codePoint = 0;
            const std::size_t length = platform::decodeUtf8Sequence(bytes.substr(i), codePoint);
            // Shown as the pages show it: C1 controls too as the replacement.
            if (length == 0 || page_text::isC1Control(codePoint)) {
                appendUnicodeEscape(out, 0xFFFD);
                // A malformed sequence skips one byte and decoding starts again at the next, so
                // two stray bytes give two replacement characters. A C1 control is well formed, so
                // its whole sequence is skipped and gives one.
                i += length == 0 ? 1 : length;
                continue;
            }
            if (codePoint < 0x10000) {
                appendUnicodeEscape(out, codePoint);
            } else {
                // The reverse of the join in Cursor::escape(): 0x1F600 leaves offset 0xF600, whose
                // high ten bits 0x3D give D83D and low ten bits 0x200 give DE00.
                const std::uint32_t offset = codePoint - 0x10000;
                appendUnicodeEscape(out, 0xD800 + (offset >> 10));
                appendUnicodeEscape(out, 0xDC00 + (offset & 0x3FFu));
            }
            i += length;
        }
    }
    out.push_back('"');
}

// `done` marks the end of the template text already copied. A "{{" that matches no filling is left
// alone and goes out later as ordinary text, since `done` does not move. If two placeholders fit
// at one place, the first in the list wins.
std::string fillIn(std::string_view pageTemplate, std::initializer_list<Filling> fillings)
{
    std::string page;
    page.reserve(pageTemplate.size());
    std::size_t done = 0;
    for (std::size_t at = pageTemplate.find("{{"); at != std::string_view::npos;
         at = pageTemplate.find("{{", at + 1)) {
        for (const auto& [placeholder, value] : fillings) {
            if (pageTemplate.substr(at).starts_with(placeholder)) {
                page.append(pageTemplate.substr(done, at - done)).append(value);
                done = at + placeholder.size();
                // The loop searches from at + 1, so this makes the next search begin right after
                // the placeholder, and one that directly follows another is still found.
                at = done - 1;
                break;
            }
        }
    }
    page.append(pageTemplate.substr(done));
    return page;
}

// Pads to four digits so that names sort in piece order: piece 7 is dados-0007.js. From 10000 on
// the number simply grows a digit.
std::string pieceName(std::size_t piece)
{
    std::array<char, 32> number{};
    std::snprintf(number.data(), number.size(), "%04zu", piece);
    return std::string("dados-") + number.data() + ".js";
}

namespace {

// A shelf's call naming one of its listings, as the names' pieces and the
// folder table both begin it.
void appendListingCall(std::string& out, std::int64_t list, std::string_view name, std::string_view label,
                       std::string_view base, std::string_view separator)
{
    out.append("ordivexBusca.lista(").append(std::to_string(list)).push_back(',');
    appendScriptString(out, name);
    out.push_back(',');
    appendScriptString(out, label);
    out.push_back(',');
    appendScriptString(out, base);
    out.push_back(',');
    appendScriptString(out, separator);
    out.append(");\n");
}

} // namespace

// A piece is cut only after the entry or folder that fills it, so it runs somewhat past the limit.
// The extra eighth, 256 KB on the default 2 MB, usually spares the buffer a reallocation.
Writer::Writer(Save save, std::size_t pieceBytes) : save_(std::move(save)), pieceBytes_(pieceBytes)
{
    piece_.reserve(pieceBytes_ + pieceBytes_ / 8);
}

void Writer::listing(std::int64_t list, std::string_view name, std::string_view label, std::string_view base,
                     std::string_view separator)
{
    appendListingCall(piece_, list, name, label, base, separator);
}

// Writes straight into the piece, so the previous folder must have been closed with endFolder(),
// or this call would land inside an open list. The ID is kept because item() needs it again
// whenever it opens an entries call.
void Writer::folder(std::int64_t id, std::string_view path, std::string_view url, std::optional<std::int64_t> list)
{
    folderId_ = std::to_string(id);
    piece_.append("ordivexBusca.pasta(").append(folderId_).push_back(',');
    appendScriptString(piece_, path);
    piece_.push_back(',');
    appendScriptString(piece_, url);
    if (list)
        piece_.append(",").append(std::to_string(*list));
    piece_.append(");\n");
}

// The first entry opens the call and later ones add to it. Folder positions are collected in
// subFolders_ because their list comes after all the names: a file, a folder with page 3 and a
// folder without a page give [1,3,2,-1].
void Writer::item(std::string_view name, bool isFolder, std::int64_t ownPage)
{
    if (inCall_ == 0)
        piece_.append("ordivexBusca.itens(").append(folderId_).append(",[");
    else
        piece_.push_back(',');
    appendScriptString(piece_, name);
    if (isFolder) {
        if (!subFolders_.empty())
            subFolders_.push_back(',');
        subFolders_.append(std::to_string(inCall_)).push_back(',');
        subFolders_.append(std::to_string(ownPage));
    }
    ++inCall_;
    ++entries_;
    // A folder of many entries is cut where a piece fills up.
    if (piece_.size() >= pieceBytes_) {
        // The next item() opens a new call for the same folder in the next piece, without
        // repeating the folder call, and its indexes start again from 0.
        closeCall();
        flush();
    }
}

void Writer::closeCall()
{
    // A folder without entries gets no entries call at all; Reader would refuse an empty one.
    if (inCall_ == 0)
        return;
    piece_.append("],[").append(subFolders_).append("]);\n");
    subFolders_.clear();
    inCall_ = 0;
}

void Writer::endFolder()
{
    closeCall();
    // Needed besides the check in item(): a run of empty folders fills the piece with folder calls
    // alone.
    if (piece_.size() >= pieceBytes_)
        flush();
}

void Writer::finish()
{
    closeCall();
    // After a flush by the last entry or folder the buffer is empty and nothing more is due. With
    // no piece written yet, one holding just its end call is still made.
    if (!piece_.empty() || seals_.empty())
        flush();
}

void Writer::flush()
{
    // Numbers follow from the seals, so there must be one seal for each piece saved. The end call
    // is added before saving and sealing, so the size and digest cover it too.
    const std::size_t number = seals_.size() + 1;
    piece_.append("ordivexBusca.fim(").append(std::to_string(number)).append(");\n");
    save_(number, piece_);
    seals_.push_back({piece_.size(), platform::sha256Hex(piece_)});
    // entries_ is now the number of the next piece's first entry. As the list starts with 0, it
    // ends up one longer than the pieces, its last value being the total: pieces of 10 and 5
    // entries give 0, 10, 15.
    firsts_.push_back(entries_);
    piece_.clear();
}

std::string tablePieceName(std::size_t piece)
{
    std::array<char, 32> number{};
    std::snprintf(number.data(), number.size(), "%04zu", piece);
    return std::string("pastas-") + number.data() + ".js";
}

FolderTable::FolderTable(Save save, std::size_t pieceBytes) : save_(std::move(save)), pieceBytes_(pieceBytes) {}

void FolderTable::listing(std::int64_t list, std::string_view name, std::string_view label, std::string_view base,
                          std::string_view separator)
{
    appendListingCall(piece_, list, name, label, base, separator);
}

// `first` must be the entry count before the folder's own entries are written. An empty folder has
// the same number as the folder after it, which marks its range as empty.
void FolderTable::folder(std::int64_t id, std::string_view path, std::string_view url, std::int64_t list,
                         std::uint64_t first)
{
    piece_.append("ordivexBusca.pasta(").append(std::to_string(id)).push_back(',');
    appendScriptString(piece_, path);
    piece_.push_back(',');
    appendScriptString(piece_, url);
    piece_.append(",").append(std::to_string(list)).append(",").append(std::to_string(first)).append(");\n");
    if (piece_.size() >= pieceBytes_)
        flush();
}

void FolderTable::flush()
{
    save_(++pieces_, piece_);
    piece_.clear();
}

// Flushes whatever the size, so there is at least one piece and the loose entries stand in the
// last. `loose` goes in unescaped, so it must hold no character that a script string would need
// escaped.
std::size_t FolderTable::finish(std::string_view loose)
{
    piece_.append("ordivexBusca.avulsos(\"").append(loose).append("\");\n");
    flush();
    return pieces_;
}

// A bare page file is the top's own link and passes with no folder part. Otherwise the text before
// it must split wholly into sub/NAME/ groups, so a longer file name that merely ends like the page
// file is refused.
bool isListingPageLink(std::string_view url)
{
    if (!url.ends_with(page_tree::kPageFile))
        return false;
    std::string_view folders = url.substr(0, url.size() - page_tree::kPageFile.size());
    // Below the top: "sub/NAME/" for each level.
    while (!folders.empty()) {
        if (!folders.starts_with("sub/"))
            return false;
        folders.remove_prefix(4);
        const std::size_t end = folders.find('/');
        if (end == 0 || end == std::string_view::npos)
            return false;
        const std::string_view part = folders.substr(0, end);
        if (part == "." || part == "..")
            return false;
        // As page_text escapes a link's part: no control, DEL, "#", "?",
        // "\\" or byte from 0x80 up, and a "%" only as an escape.
        for (std::size_t i = 0; i < part.size(); ++i) {
            const auto byte = static_cast<unsigned char>(part[i]);
            if (byte < 0x20 || byte >= 0x7F || byte == '#' || byte == '?' || byte == '\\')
                return false;
            // An escape needs two digits inside the same part, so a "%" among the last two bytes
            // is refused, as are lower-case digits.
            if (byte == '%' && (i + 2 >= part.size() || !isUpperHex(part[i + 1]) || !isUpperHex(part[i + 2])))
                return false;
        }
        folders.remove_prefix(end + 1);
    }
    return true;
}

// nextFolder_ lives on between calls, so one Reader must be given all the pieces of a listing in
// order. After a failure it may have advanced already, so the same piece cannot be tried again
// with it.
bool Reader::read(std::string_view piece, std::size_t number, Sink& sink, std::string& error)
{
    Cursor at(piece);
    std::string path, url;
    std::vector<std::string> names;
    std::vector<std::pair<std::uint32_t, std::int64_t>> subFolders;
    const auto fail = [&](std::string why) {
        error = std::move(why);
        return false;
    };
    // Each accepted call ends in a line break and strings cannot hold a raw one, so counting calls
    // gives the line number.
    for (std::size_t line = 1;; ++line) {
        const std::string where = " (line " + std::to_string(line) + ")";
        std::int64_t id = 0;
        if (at.take("ordivexBusca.pasta(")) {
            if (!at.number(id) || !at.take(",") || !at.string(path) || !at.take(",") || !at.string(url) ||
                !at.take(");\n"))
                return fail("a folder call is malformed" + where);
            if (id != nextFolder_)
                return fail("folder " + std::to_string(id) + " is out of order" + where);
            if (path.empty() || !isListingPageLink(url))
                return fail("folder " + std::to_string(id) + " has no valid path or page link" + where);
            ++nextFolder_;
            // The strings are moved away here; Cursor::string() clears its target first, so the
            // same two variables can be used for the next folder.
            sink.folder(id, std::move(path), std::move(url));
        } else if (at.take("ordivexBusca.itens(")) {
            names.clear();
            subFolders.clear();
            if (!at.number(id) || !at.take(",["))
                return fail("an entries call is malformed" + where);
            do {
                names.emplace_back();
                if (!at.string(names.back()) || names.back().empty())
                    return fail("an entries call holds a malformed name" + where);
            } while (at.take(","));
            if (!at.take("],["))
                return fail("an entries call is malformed" + where);
            std::int64_t index = 0, own = 0, lastIndex = -1;
            while (!at.peek(']')) {
                // lastIndex is -1 until a pair has been read, so a comma is demanded between pairs
                // but not before the first.
                if ((lastIndex >= 0 && !at.take(",")) || !at.number(index) || !at.take(",") || !at.number(own))
                    return fail("an entries call's folder list is malformed" + where);
                // Indexes must rise, which rules out duplicates, and must point into this call's
                // names. An own page must be below the folder's ID, since sub-folders' pages are
                // defined first.
                if (index <= lastIndex || index >= static_cast<std::int64_t>(names.size()) || own < -1 || own >= id)
                    return fail("an entries call names a folder out of range" + where);
                lastIndex = index;
                subFolders.emplace_back(static_cast<std::uint32_t>(index), own);
            }
            if (!at.take("]);\n"))
                return fail("an entries call is malformed" + where);
            // A folder's entries follow its own call, and nothing else does.
            if (id < 0 || id != nextFolder_ - 1)
                return fail("entries of folder " + std::to_string(id) + " out of place" + where);
            sink.items(id, std::move(names), std::move(subFolders));
        } else if (at.take("ordivexBusca.fim(")) {
            if (!at.number(id) || !at.take(");\n"))
                return fail("the end call is malformed" + where);
            // Catches pieces that are swapped or renamed: their text may be well formed, but the
            // number in the end call is not the one expected.
            if (id != static_cast<std::int64_t>(number))
                return fail("it ends as piece " + std::to_string(id) + where);
            if (!at.atEnd())
                return fail("text follows its end" + where);
            return true;
        } else {
            return fail(at.atEnd() ? "it ends before its end call" : "unknown text" + where);
        }
    }
}

} // namespace search_data
