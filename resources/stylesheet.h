#pragma once
// The style sheet written as res/estilo.css into every page folder.

#include <string>
#include <vector>

namespace resources {

const std::vector<std::string>& styleSheetLines();

} // namespace resources
