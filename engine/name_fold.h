#pragma once
// Names folded as the search page folds what is typed: lower case, then
// decomposed with the marks dropped, so "ferias" finds "Férias". The page does
// this with the browser's own Unicode tables; the engine knows the same
// folding for ASCII, Latin, the combining marks and Cyrillic (the table made
// by tools/make-fold-table), which lets it index the folded names. A name
// holding any other character is not folded here: the page folds and
// searches it itself.

#include <cstddef>
#include <string>
#include <string_view>

namespace name_fold {

// Folded names longer than this are left to the page, as other scripts are:
// the index records where in a name its pieces stand in one byte.
inline constexpr std::size_t kMaxFolded = 256;

// The name as the pages show it (a byte that is not UTF-8, and a C1 control,
// as U+FFFD), folded into UTF-16 units; false when it holds a character the
// table does not know or folds longer than kMaxFolded.
bool fold(std::string_view name, std::u16string& out);

} // namespace name_fold
