#pragma once
// A folder's path from the source's top, as exclusion patterns and exports
// give it: its names joined with "/" on every system, empty for the top.

#include "platform/path.h"

#include <string>
#include <string_view>

namespace source_path {

// `folderPath` is `top` joined with names, as the walk joins them.
inline std::string fromTop(std::string_view top, std::string_view folderPath)
{
    if (folderPath.size() <= top.size())
        return {};
    std::string path(folderPath.substr(top.size() + 1));
#ifdef _WIN32
    // No Windows name holds a "\".
    for (char& c : path)
        if (c == platform::kPathSeparator)
            c = '/';
#endif
    return path;
}

// The path of the entry `name` of the folder at `folder` (from the top).
inline void appendEntry(std::string& out, std::string_view folder, std::string_view name)
{
    out.append(folder);
    if (!folder.empty())
        out.push_back('/');
    out.append(name);
}

} // namespace source_path
