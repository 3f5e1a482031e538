#pragma once
// Paths are plain byte strings joined with one separator and never normalised:
// a root "/" joined with "usr" gives "//usr" (on Windows, "C:\" joined with
// "Fotos" gives "C:\\Fotos"), and that is what the pages show.

#include "platform/wtf8.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

inline std::string joinPath(std::string_view folder, std::string_view name)
{
    std::string joined;
    joined.reserve(folder.size() + 1 + name.size());
    joined.append(folder);
    joined.push_back(kPathSeparator);
    joined.append(name);
    return joined;
}

// `root` followed by the components of `rest`, with the "." components and the
// empty ones (doubled or trailing separators) taken out in the text alone. A
// ".." stays: through a link it is not the folder the text names before it.
inline std::string withTextualDotsResolved(std::string root, std::string_view rest)
{
    bool first = true;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(kPathSeparator), rest.size());
        const std::string_view component = rest.substr(0, end);
        if (!component.empty() && component != ".") {
            if (!first || (!root.empty() && root.back() != kPathSeparator))
                root.push_back(kPathSeparator);
            root.append(component);
            first = false;
        }
        rest.remove_prefix(end == rest.size() ? end : end + 1);
    }
    return root;
}

#ifdef _WIN32

// A name's length as the file system counts it against a folder's name limit
// (Folder::nameLimit), and what it counts.
inline std::size_t nameLength(std::string_view name)
{
    return utf16FromWtf8(name).size();
}
inline constexpr std::string_view kNameLengthUnit = "characters";

inline bool isPathSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The length of the root a path starts with: 3 for a drive ("C:\"), 2 for a
// share ("\\server..."), 0 when the path is relative.
inline std::size_t rootLength(std::string_view path)
{
    const bool letter = !path.empty() && ((path[0] >= 'A' && path[0] <= 'Z') ||
                                          (path[0] >= 'a' && path[0] <= 'z'));
    if (letter && path.size() >= 3 && path[1] == ':' && isPathSeparator(path[2]))
        return 3;
    if (path.size() >= 2 && isPathSeparator(path[0]) && isPathSeparator(path[1]))
        return 2;
    return 0;
}

// The one form a chosen folder is kept in, by the wizard's folder picker and
// the batch command alike: "/" written as "\", a bare
// drive ("C:") as its root, made absolute against `currentFolder` when
// relative; "." components and doubled or trailing separators resolved in the
// text, past a share's server and share names; a drive root keeps its
// separator ("C:\"); nothing else normalised. The long and device forms
// ("\\?\", "\\.\") are taken as they stand, as Windows takes them.
inline std::string absoluteFolderPath(std::string_view path, std::string_view currentFolder)
{
    std::string given(path);
    for (char& c : given)
        if (c == '/')
            c = '\\';
    if (given.size() == 2 && given[1] == ':' && rootLength(given + '\\') == 3)
        given.push_back('\\');
    std::string absolute;
    if (rootLength(given) > 0) {
        absolute = given;
    } else if (!given.empty() && given[0] == '\\' && currentFolder.size() >= 2 &&
               currentFolder[1] == ':') {
        absolute = std::string(currentFolder.substr(0, 2)) + given; // "\x" on the current drive
    } else if (!currentFolder.empty() && isPathSeparator(currentFolder.back())) {
        absolute = std::string(currentFolder) + given;
    } else {
        absolute = joinPath(currentFolder, given);
    }
    const std::size_t root = rootLength(absolute);
    if (root == 2 && absolute.size() >= 3 && (absolute[2] == '?' || absolute[2] == '.') &&
        (absolute.size() == 3 || absolute[3] == '\\'))
        return absolute;
    std::size_t rootEnd = root;
    if (root == 2) {
        // "\\server\share" is the root of a share.
        for (int part = 0; part < 2 && rootEnd < absolute.size(); ++part)
            rootEnd = std::min(absolute.find('\\', rootEnd + (part == 0 ? 0 : 1)), absolute.size());
    }
    return withTextualDotsResolved(absolute.substr(0, rootEnd), std::string_view(absolute).substr(rootEnd));
}

#else

inline std::size_t nameLength(std::string_view name)
{
    return name.size();
}
inline constexpr std::string_view kNameLengthUnit = "bytes";

// The one form a chosen folder is kept in, by the wizard's folder picker and the
// batch command alike: made absolute against `currentFolder` when relative,
// "." components and doubled or trailing "/" resolved in the text, nothing
// else normalised.
inline std::string absoluteFolderPath(std::string_view path, std::string_view currentFolder)
{
    const std::string absolute = !path.empty() && path.front() == kPathSeparator
                                     ? std::string(path)
                                     : joinPath(currentFolder, path);
    return withTextualDotsResolved("/", std::string_view(absolute).substr(1));
}

#endif

} // namespace platform
