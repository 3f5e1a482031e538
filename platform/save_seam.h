#pragma once
// A test seam: a function called after a save's temporary file is complete and
// just before it replaces the file, with the file's name. Tests use it to
// interrupt a save at its most delicate point. Not for the programs.

#include <string_view>

namespace platform::save_seam {

using BeforeReplace = void (*)(std::string_view name);
void setBeforeReplace(BeforeReplace hook);
// What a save calls at that point: the hook, when one is set.
void beforeReplacing(std::string_view name);

} // namespace platform::save_seam
