#pragma once
// Folders the wizard is handed rather than picks: the one named on its command
// line (a file manager's "open with", Explorer's context menu) and the last
// destination it remembers. Each is taken only when it names a folder that
// exists; anything else is dropped without a word.

#include <string>
#include <string_view>

namespace given_folder {

// The folder page 1 starts with for the command-line argument `argument`, in
// the form the folder picker gives: absolute (against `currentFolder`), a
// root with its separator and any other folder without one. On Windows a
// drive root quoted as "%1" arrives as R:" (the quote escaped by the
// backslash before it); that quote stands for the backslash. Empty when the
// argument is not an existing folder.
std::string fromArgument(std::string_view argument, std::string_view currentFolder);

// The remembered destination, where the destination dialog opens: kept as
// stored when it is an absolute path to an existing folder, otherwise empty.
std::string rememberedDestination(std::string_view stored);

} // namespace given_folder
