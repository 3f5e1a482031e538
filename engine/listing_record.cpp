/*
 * Turns a listing's record into text and back, counts what the listing holds as its pages are
 * written, and renders the record as page text. A Recorder starts from a partly filled Record and
 * adds to it page by page; the result is what format() and summaryHtml() take. parse() reads the
 * text back through Lines, a cursor over the unread part that moves one whole line at a time.
 * format() and parse() share one field order, so a field added, moved or renamed in one must
 * change in the other too.
 */
#include "engine/listing_record.h"

#include "engine/Dirlist.h"
#include "engine/entry_details.h"
#include "engine/page_text.h"
#include "engine/page_tree.h"

#include <charconv>

namespace listing_record {
namespace {

// Compared whole before a field is read, newline included, so a text with another number here is
// refused outright.
constexpr std::string_view kHeading = "ordivex-registro 1\n";

void textField(std::string& out, std::string_view key, std::string_view value)
{
    out.append(key).push_back(' ');
    search_data::appendScriptString(out, value);
    out.push_back('\n');
}

// An unknown value writes no line at all, while a known zero writes "0". The plain counters
// convert to a filled optional, so their lines are always there, as parse() requires.
void numberField(std::string& out, std::string_view key, std::optional<std::uint64_t> value)
{
    if (value)
        out.append(key).append(" ").append(std::to_string(*value)).push_back('\n');
}

// The readers below move rest_ past a line only once the whole line has matched, its newline
// included. On failure rest_ stays put, though the output argument may already hold a partly read
// value.
class Lines {
public:
    explicit Lines(std::string_view text) : rest_(text) {}
    bool atEnd() const { return rest_.empty(); }
    bool startsWith(std::string_view key) const
    {
        // The size test keeps the index in range, and the space after the key stops one key from
        // matching a longer one that begins with it.
        return rest_.starts_with(key) && rest_.size() > key.size() && rest_[key.size()] == ' ';
    }
    bool text(std::string_view key, std::string& value)
    {
        std::string_view at = rest_;
        if (!startsWith(key))
            return false;
        at.remove_prefix(key.size() + 1);
        if (!search_data::takeScriptString(at, value) || !at.starts_with('\n'))
            return false;
        rest_ = at.substr(1);
        return true;
    }
    bool number(std::string_view key, std::uint64_t& value)
    {
        if (!startsWith(key))
            return false;
        std::string_view at = rest_.substr(key.size() + 1);
        if (!digits(at, value) || !at.starts_with('\n'))
            return false;
        rest_ = at.substr(1);
        return true;
    }
    // A line that is there only when known.
    bool optionalNumber(std::string_view key, std::optional<std::uint64_t>& value)
    {
        // True means "nothing wrong", not "found": when the next line has another key, nothing is
        // consumed and value stays as it was. A line with this key but a bad number still fails,
        // and a line out of place is left for the next required reader to refuse.
        if (!startsWith(key))
            return true;
        std::uint64_t found = 0;
        if (!number(key, found))
            return false;
        value = found;
        return true;
    }
    bool seal(search_data::Seal& seal)
    {
        if (!startsWith("peca"))
            return false;
        // Skips "peca" and its space. After the size, at least 66 bytes must remain: a space, 64
        // digest characters and a newline. That keeps at[64] in range once the space is removed.
        std::string_view at = rest_.substr(5);
        if (!digits(at, seal.size) || !at.starts_with(' ') || at.size() < 66)
            return false;
        at.remove_prefix(1);
        const std::string_view digest = at.substr(0, 64);
        // Upper-case digits are refused, so a digest has one spelling and can be compared as text.
        for (const char c : digest)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                return false;
        if (at[64] != '\n')
            return false;
        seal.digest = std::string(digest);
        rest_ = at.substr(65);
        return true;
    }

private:
    static bool digits(std::string_view& at, std::uint64_t& value)
    {
        std::size_t length = 0;
        while (length < at.size() && at[length] >= '0' && at[length] <= '9')
            ++length;
        // Nineteen digits at most, since even 9999999999999999999 fits in 64 bits. "0" passes but
        // "07" does not, so a number has a single accepted spelling.
        if (length == 0 || length > 19 || (length > 1 && at[0] == '0'))
            return false;
        if (std::from_chars(at.data(), at.data() + length, value).ec != std::errc())
            return false;
        at.remove_prefix(length);
        return true;
    }

    std::string_view rest_;
};

// Leaves out untouched when the size is unknown; summaryHtml() relies on that empty string to drop
// the field.
void appendSize(std::string& out, const std::optional<std::uint64_t>& bytes)
{
    if (bytes)
        out.append(entry_details::shortSize(*bytes));
}

} // namespace

std::string format(const Record& record)
{
    std::string out(kHeading);
    textField(out, "nome", record.name);
    textField(out, "origem", record.source);
    textField(out, "separador", record.separator);
    textField(out, "data", record.date);
    numberField(out, "pastas", record.folders);
    numberField(out, "arquivos", record.files);
    numberField(out, "tamanho", record.totalBytes);
    textField(out, "rotulo", record.volume.label);
    textField(out, "identificador", record.volume.id);
    textField(out, "sistema", record.volume.fileSystem);
    numberField(out, "total", record.volume.totalBytes);
    numberField(out, "livre", record.volume.freeBytes);
    for (const search_data::Seal& seal : record.pieces)
        out.append("peca ").append(std::to_string(seal.size)).append(" ").append(seal.digest).push_back('\n');
    return out;
}

bool parse(std::string_view text, Record& record, std::string& error)
{
    // Clears what an earlier use left, so an optional line missing from the text reads as unknown.
    // After a failure the record holds whatever was read up to that point.
    record = Record{};
    if (!text.starts_with(kHeading)) {
        error = "its record is not one this program writes";
        return false;
    }
    Lines lines(text.substr(kHeading.size()));
    // The && chain runs left to right and stops at the first mismatch, which is what enforces the
    // fixed order.
    const bool ok = lines.text("nome", record.name) && lines.text("origem", record.source) &&
                    lines.text("separador", record.separator) && lines.text("data", record.date) &&
                    lines.number("pastas", record.folders) && lines.number("arquivos", record.files) &&
                    lines.optionalNumber("tamanho", record.totalBytes) &&
                    lines.text("rotulo", record.volume.label) && lines.text("identificador", record.volume.id) &&
                    lines.text("sistema", record.volume.fileSystem) &&
                    lines.optionalNumber("total", record.volume.totalBytes) &&
                    lines.optionalNumber("livre", record.volume.freeBytes);
    if (!ok) {
        error = "its record is malformed";
        return false;
    }
    // Everything after the fields must be piece lines: a stray line or trailing text fails here.
    // Each accepted line shortens the rest, so the loop ends.
    while (!lines.atEnd()) {
        search_data::Seal seal;
        // A size of exactly kMaxPieceBytes, 67108864, is still accepted.
        if (!lines.seal(seal) || seal.size > kMaxPieceBytes) {
            error = "its record is malformed";
            return false;
        }
        record.pieces.push_back(std::move(seal));
    }
    if (record.pieces.empty() || (record.separator != "/" && record.separator != "\\")) {
        error = "its record is malformed";
        return false;
    }
    return true;
}

void Recorder::pageWritten(const walk::Folder& folder)
{
    const DirList& table = folder.table;
    // An empty details table means sizes were not read for this folder. Otherwise it is indexed by
    // the same k as the entries, so both must keep one order.
    const bool sized = !folder.details.empty();
    std::uint64_t bytes = 0;
    for (std::int32_t k = 0; k < table.count(); ++k) {
        if (table.nameRef(k) == page_tree::kParentName)
            continue;
        if (table.kindAt(k) == DirList::kFolderMark) {
            ++record_.folders;
            continue;
        }
        ++record_.files;
        // A file without details is still counted but adds no bytes, and neither does an entry
        // whose details say it is a folder.
        if (sized)
            if (const auto& details = folder.details[static_cast<std::size_t>(k)]; details && !details->isFolder)
                bytes += details->size;
    }
    // The first page with sizes turns an unknown total into a known one, even when it adds 0.
    // Pages of 100 and 50 bytes give 150; with no sized page the total stays unknown and format()
    // leaves its line out.
    if (sized)
        record_.totalBytes = record_.totalBytes.value_or(0) + bytes;
}

std::string summaryHtml(const Record& record)
{
    // Each field on its own, labelled; an unknown one is left out.
    std::string out;
    // The caption is written as markup, as it stands, while the value goes through
    // page_text::appendText. The bdi element keeps a right-to-left label from reordering the text
    // around it.
    const auto field = [&](std::string_view caption, const std::string& value) {
        if (value.empty())
            return;
        out.append("<span class=\"campo\">").append(caption).append(" <bdi>");
        page_text::appendText(out, value);
        out.append("</bdi></span>\n");
    };
    // Sizes become strings first so that field() can treat unknown as empty. The folder and file
    // counts are never empty, so they show even at 0.
    std::string size;
    appendSize(size, record.volume.totalBytes);
    std::string free;
    appendSize(free, record.volume.freeBytes);
    std::string total;
    appendSize(total, record.totalBytes);
    field("Volume:", record.volume.label);
    field("UUID/série:", record.volume.id);
    field("Sistema de arquivos:", record.volume.fileSystem);
    field("Tamanho:", size);
    field("Livre:", free);
    field("Gerada em:", record.date);
    field("Pastas:", std::to_string(record.folders));
    field("Arquivos:", std::to_string(record.files));
    field("Tamanho dos arquivos:", total);
    return out;
}

} // namespace listing_record
