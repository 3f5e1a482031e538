/*
 * The bytes grow by whole lines, so an empty line still adds its CR LF and counts as one.
 */
#include "platform/string_list.h"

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

} // namespace platform
