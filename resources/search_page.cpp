#include "resources/search_page.h"

namespace resources {

std::string withScript(std::string_view pageTemplate)
{
    static constexpr std::string_view kPlace = "{{SCRIPT}}";
    std::string page(pageTemplate);
    if (const std::size_t at = page.find(kPlace); at != std::string::npos)
        page.replace(at, kPlace.size(), searchScript());
    return page;
}

} // namespace resources
