#pragma once
// The search pages: busca.html beside the top page of a listing made with the
// search option, and Estante.html, the shelf of a destination. Each is one
// HTML file kept in resources/ and compiled in, with placeholders that the
// search index and the shelf fill in; both run the one search script.

#include <string>
#include <string_view>

namespace resources {

std::string_view searchPageTemplate();
std::string_view shelfPageTemplate();
// Go in place of {{SCRIPT}} and {{ESTILO}} in both.
std::string_view searchScript();
std::string_view searchStyle();

} // namespace resources

namespace resources {

// A page's template with the script and the shared style in place.
std::string withScript(std::string_view pageTemplate);

// busca.html's template, script and style in place: what every listing made
// with the search option, by the batch command or a wizard, writes.
std::string_view searchPage();

// Estante.html's template, script and style in place: what every shelf,
// rebuilt by the batch command or a wizard, writes.
std::string_view shelfPage();

} // namespace resources
