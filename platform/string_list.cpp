#include "platform/string_list.h"

#include "platform/create_file.h"
#include "platform/folder.h"

namespace platform {

namespace {
constexpr std::string_view kLineEnd = "\r\n";
}

StringList::StringList(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        add(line);
}

void StringList::add(std::string_view line)
{
    text_.append(line);
    text_.append(kLineEnd);
    ++count_;
}

void StringList::saveToFile(const std::string& path) const
{
    saveBytesToFile(path, text_);
}

void StringList::saveIn(const Folder& folder, std::string_view name, const std::string& shownPath) const
{
    saveBytesIn(folder, name, text_, shownPath);
}

} // namespace platform
