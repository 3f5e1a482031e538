#pragma once
// The shelf of a destination: one page, Estante.html, beside the listings in
// it, that lists every listing with the volume it was made from and searches
// all of them at once; its data in estante/. It is built from what the
// listings recorded when they were written, never from their sources.
//
// A listing is a direct sub-folder of the destination (a link there is not
// followed) that holds a top page. Its search data is read as untrusted data:
// each piece is checked against the size and digest the listing's record
// gives and parsed as data, never run; a listing whose data fails any check
// is named with the reason and left out of the shelf's search, the rest of
// the shelf still written. Its folder table and index are never read: the shelf
// makes its own (search_data::FolderTable, gram_index) from the pieces it
// checked. Every file is saved by the pages' rules, so an
// unchanged shelf rewrites nothing; every link is relative. The pieces of a
// larger shelf before it, past its own last, are removed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace shelf {

struct Refusal {
    std::string listing; // the listing's folder name
    std::string reason;
};

struct Outcome {
    std::size_t listings = 0;    // rows of the table
    std::size_t searchable = 0;  // listings whose data is in the shelf's search
    std::vector<Refusal> refused;
};

// Writes the shelf of `destination` from `pageTemplate` (the script in
// place): {{LISTAGENS}} becomes the table's rows, {{PECAS}}, {{ITENS}},
// {{INICIOS}}, {{PASTAS}} and {{BALDES}} what they are for a listing's page
// (search_index::SearchIndex::finish). Raises as the saves do, and when a listing's
// data changes while the shelf is being built.
Outcome build(const std::string& destination, std::string_view pageTemplate);

} // namespace shelf
