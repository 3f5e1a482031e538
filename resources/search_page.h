#pragma once
// The search page written as busca.html beside the top page of a listing made
// with the search option: one self-contained HTML file with its style and
// script, kept as resources/search_page.html and compiled in. Its placeholders
// are filled in by the search index.

#include <string_view>

namespace resources {

std::string_view searchPageTemplate();

} // namespace resources
