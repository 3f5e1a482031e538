#pragma once
// What the wizard keeps between runs: the listing's options and the last
// destination folder, under HKEY_CURRENT_USER\Software\Ordivex (the options
// in its "options" key, each as the text "true" or "false"). A value that is
// missing, of another type, damaged or not the wizard's own reads as nothing
// chosen; it is never an error.

#include "pages/listing_options.h"

#include <string>

namespace wizard_win32::remembered {

listing_options::Chosen options();
void setOptions(listing_options::Chosen chosen);

// An existing folder, or empty.
std::string lastDestination();
void setLastDestination(const std::string& folder);

} // namespace wizard_win32::remembered
