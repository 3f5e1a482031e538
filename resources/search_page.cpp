/*
 * Puts the shared style and script into each page template on first use and keeps the finished
 * text for later calls.
 */
#include "resources/search_page.h"

#include <utility>

namespace resources {

std::string withScript(std::string_view pageTemplate)
{
    std::string page(pageTemplate);
    // Only the first occurrence of each placeholder is replaced; a template without one passes
    // through unchanged.
    for (const auto& [place, text] : {std::pair{std::string_view("{{ESTILO}}"), searchStyle()},
                                      std::pair{std::string_view("{{SCRIPT}}"), searchScript()}})
        if (const std::size_t at = page.find(place); at != std::string::npos)
            page.replace(at, place.size(), text);
    return page;
}

std::string_view searchPage()
{
    static const std::string page = withScript(searchPageTemplate());
    return page;
}

std::string_view shelfPage()
{
    static const std::string page = withScript(shelfPageTemplate());
    return page;
}

} // namespace resources
