/*
 * Ties the shelf option to a wizard's run: a name check beforehand, the rebuild afterwards, and
 * the text for listings the rebuild refused.
 */
#include "pages/listing_shelf.h"

#include "pages/page_texts.h"

#include "engine/page_tree.h"
#include "resources/search_page.h"

namespace listing_shelf {

std::string_view nameRefusal(listing_options::Chosen chosen, std::string_view name)
{
    if (chosen.on(listing_options::Option::Shelf) && name == page_tree::kShelfDataFolder)
        return page_texts::kShelfNameRefusal;
    return {};
}

std::vector<shelf::Refusal> rebuild(listing_options::Chosen chosen, const std::string& destination)
{
    // With the option off, a shelf already at the destination is left untouched.
    if (!chosen.on(listing_options::Option::Shelf))
        return {};
    return shelf::build(destination, resources::shelfPage()).refused;
}

std::string refusalsText(const std::vector<shelf::Refusal>& refused)
{
    std::string text;
    for (const shelf::Refusal& refusal : refused) {
        // The break goes before each line but the first, so the text never ends in an empty line.
        if (!text.empty())
            text += '\n';
        text.append(page_texts::kShelfRefusalBefore)
            .append(refusal.listing)
            .append(page_texts::kShelfRefusalAfter)
            .append(refusal.reason);
    }
    return text;
}

} // namespace listing_shelf
