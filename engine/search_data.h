#pragma once
// The search pages' data: plain script pieces of a few MB that a page opened
// from file:// loads one after the other with <script src>, the only way such
// a page may read other files. A listing's search page reads its own pieces
// (busca/), the shelf its own (estante/), gathered from the listings'.
//
// A piece is a series of calls, one to a line:
//   ordivexBusca.lista(LIST, "listing name", "volume label", "./its folder/", "/");
//   ordivexBusca.pasta(ID, "folder as the pages show it", "its page, from the search page"[, LIST]);
//   ordivexBusca.itens(FOLDER, ["name", ...], [index, OWN, ...]);
//   ordivexBusca.fim(PIECE);
// `lista` is the shelf's alone: it names a listing, the folder its pages are
// in and the separator of its paths, and the folders after it carry its
// number. The second list of `itens` names the entries that are folders, by
// their index in the call, each with the ID of its own page or -1. A folder's
// page is defined before any folder that names it as its own. Strings are
// pure ASCII: everything else, and < > & and the line separators, as \uXXXX;
// any byte that is not UTF-8, and a C1 control, as U+FFFD, as the pages show
// them.
//
// The reader takes only what the writer writes, call by call, as data: a
// piece is never run, and any other text in it is refused.
//
// Beside the pieces, so that a page loads a piece only when it shows one of
// its entries: the folder table (FolderTable), every folder with the number
// of its first entry, and the index of the folded names (gram_index). They
// are made from the pieces' own calls, never read back: the shelf makes its
// own from the listings' pieces it has checked.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace search_data {

// A piece is written once it holds at least this many bytes.
inline constexpr std::size_t kPieceBytes = 2u << 20;

// A name or path as a double-quoted script string holding only ASCII.
void appendScriptString(std::string& out, std::string_view bytes);

// Takes a string as appendScriptString writes it from the start of `rest`,
// decoded; false, `rest` as it was, on anything else.
bool takeScriptString(std::string_view& rest, std::string& out);

// A search page's template with each {{PLACEHOLDER}} given replaced by its
// value, in one pass: a value (a name may hold anything, a placeholder too)
// is never read again.
using Filling = std::pair<std::string_view, std::string_view>;
std::string fillIn(std::string_view pageTemplate, std::initializer_list<Filling> fillings);

// The file name of the piece numbered `piece` (from 1).
std::string pieceName(std::size_t piece);

// What a reader checks a piece against: its size and SHA-256 digest.
struct Seal {
    std::uint64_t size = 0;
    std::string digest;
    friend bool operator==(const Seal&, const Seal&) = default;
};

class Writer {
public:
    // Called with each piece, numbered from 1, once it is whole.
    using Save = std::function<void(std::size_t piece, const std::string& bytes)>;
    explicit Writer(Save save, std::size_t pieceBytes = kPieceBytes);

    void listing(std::int64_t list, std::string_view name, std::string_view label, std::string_view base,
                 std::string_view separator);
    // Starts a folder; its entries follow with item(), in page order.
    void folder(std::int64_t id, std::string_view path, std::string_view url,
                std::optional<std::int64_t> list = std::nullopt);
    // An entry of the folder last started; `ownPage` is the ID of a folder's
    // own page or -1.
    void item(std::string_view name, bool isFolder, std::int64_t ownPage = -1);
    // Ends the folder's entries.
    void endFolder();
    // Writes the last piece; a listing without entries still has one.
    void finish();

    std::size_t pieces() const { return seals_.size(); }
    const std::vector<Seal>& seals() const { return seals_; }
    // The number of each piece's first entry, entries numbered from 0 in
    // the order written.
    const std::vector<std::uint64_t>& firsts() const { return firsts_; }
    std::uint64_t entries() const { return entries_; }

private:
    void closeCall();
    void flush();

    Save save_;
    std::size_t pieceBytes_;
    std::string piece_;
    std::vector<Seal> seals_;
    std::vector<std::uint64_t> firsts_{0};
    std::uint64_t entries_ = 0;
    std::string folderId_;  // the folder whose entries are being written
    std::string subFolders_; // the second list of the open itens call
    std::size_t inCall_ = 0;
};

// The folder table, in pieces pastas-NNNN.js of a few MB, each a series of
//   ordivexBusca.lista(...);                  (as in the pieces: the shelf's)
//   ordivexBusca.pasta(ID, "folder", "its page", LIST, FIRST);
// where FIRST is the number of the folder's first entry: a folder's entries
// follow one another, so the next folder's FIRST ends them. The last piece
// ends with the entries the index leaves to the page:
//   ordivexBusca.avulsos("numbers");          (coded as gram_index codes places)
class FolderTable {
public:
    using Save = Writer::Save;
    explicit FolderTable(Save save, std::size_t pieceBytes = kPieceBytes);
    void listing(std::int64_t list, std::string_view name, std::string_view label, std::string_view base,
                 std::string_view separator);
    void folder(std::int64_t id, std::string_view path, std::string_view url, std::int64_t list,
                std::uint64_t first);
    // Writes the last piece; returns the number of pieces.
    std::size_t finish(std::string_view loose);

private:
    void flush();

    Save save_;
    std::size_t pieceBytes_;
    std::string piece_;
    std::size_t pieces_ = 0;
};

// The file name of the folder table's piece numbered `piece` (from 1).
std::string tablePieceName(std::size_t piece);

// The calls of a listing's piece, as a reader hands them on.
class Sink {
public:
    virtual void folder(std::int64_t id, std::string&& path, std::string&& url) = 0;
    // `subFolders` holds index, own page pairs.
    virtual void items(std::int64_t folder, std::vector<std::string>&& names,
                       std::vector<std::pair<std::uint32_t, std::int64_t>>&& subFolders) = 0;

protected:
    ~Sink() = default;
};

// Reads a listing's pieces in order (a shelf's own calls are not among them). Checks what the data must hold beside
// its form: folder IDs from 0 up, one after the other; entries only of a
// folder just defined, right after it; own pages only among those defined before; the
// pieces numbered in order; page links relative, inside the listing.
class Reader {
public:
    // False, with the reason, on anything the writer would not have written;
    // the calls up to there have been handed on.
    bool read(std::string_view piece, std::size_t number, Sink& sink, std::string& error);
    std::int64_t folders() const { return nextFolder_; }

private:
    std::int64_t nextFolder_ = 0;
};

// Whether `url` is a page link the writer makes: relative, each part escaped,
// no part "." or "..", ending in the page file.
bool isListingPageLink(std::string_view url);

} // namespace search_data
