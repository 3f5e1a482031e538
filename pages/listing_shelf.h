#pragma once
// The shelf in a wizard's run: with "Incluir na estante" on, once the listing
// is written, the shelf of its destination is rebuilt as `ordivex-cli
// --shelf` rebuilds it, from the same page, so the wizard's shelf is the
// batch command's byte for byte.

#include "pages/listing_options.h"

#include "engine/shelf.h"

#include <string>
#include <string_view>
#include <vector>

namespace listing_shelf {

// What the wizard says when the listing's name is the shelf's data folder,
// which the shelf would write over; empty when the name may be used. Told
// before anything is written, as the batch command refuses it.
std::string_view nameRefusal(listing_options::Chosen chosen, std::string_view name);

// The shelf of `destination` rebuilt when the shelf option is on; raises as
// shelf::build does, so a failed rebuild fails the run. The listings left out
// of the shelf's search (the shelf is written without them); none when the
// option is off.
std::vector<shelf::Refusal> rebuild(listing_options::Chosen chosen, const std::string& destination);

// What the wizard tells of the listings left out, one line each, as the
// batch command's lines on stderr say it; empty when none.
std::string refusalsText(const std::vector<shelf::Refusal>& refused);

} // namespace listing_shelf
