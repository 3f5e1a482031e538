#pragma once
// Paths are plain byte strings joined with one separator and never normalised:
// a root "/" joined with "usr" gives "//usr", and that is what the pages show.

#include <string>
#include <string_view>

namespace platform {

inline constexpr char kPathSeparator = '/';

inline std::string joinPath(std::string_view folder, std::string_view name)
{
    std::string joined;
    joined.reserve(folder.size() + 1 + name.size());
    joined.append(folder);
    joined.push_back(kPathSeparator);
    joined.append(name);
    return joined;
}

// The one form a chosen folder is kept in, by the wizard's folder picker and the
// batch command alike: made absolute against `currentFolder` when relative,
// trailing "/" removed except for "/" itself, nothing else normalised.
inline std::string absoluteFolderPath(std::string_view path, std::string_view currentFolder)
{
    std::string absolute = !path.empty() && path.front() == kPathSeparator
                               ? std::string(path)
                               : joinPath(currentFolder, path);
    while (absolute.size() > 1 && absolute.back() == kPathSeparator)
        absolute.pop_back();
    return absolute;
}

} // namespace platform
