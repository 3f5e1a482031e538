#pragma once
// The style sheet written as res/estilo.css into every page folder.

#include <string>
#include <vector>

namespace resources {

const std::vector<std::string>& styleSheetLines();
// Appended to the style sheet of listings made with sizes and dates: their
// muted style and their entries' icons.
const std::vector<std::string>& detailsStyleLines();
// `lines`, followed by detailsStyleLines() for a listing with sizes and dates.
std::vector<std::string> styleSheetFor(std::vector<std::string> lines, bool details);

} // namespace resources
