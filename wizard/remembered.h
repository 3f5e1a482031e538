#pragma once
// What the wizard keeps between runs: the listing's options and the last
// destination folder, in the user's configuration folder
// ($XDG_CONFIG_HOME/ordivex/ordivex.ini). A value that is missing, damaged or
// not the wizard's own reads as nothing chosen; it is never an error.

#include "pages/listing_options.h"

#include <QString>

namespace wizard::remembered {

listing_options::Chosen options();
void setOptions(listing_options::Chosen chosen);

// An existing folder, or empty.
QString lastDestination();
void setLastDestination(const QString& folder);

} // namespace wizard::remembered
