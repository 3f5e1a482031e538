#pragma once
// The pages' fixed texts are UTF-8 (pages/page_texts.h); names and paths are
// the file system's bytes and go through file_system_text.h instead.

#include <QString>

#include <string_view>

namespace gui {

inline QString pageText(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace gui
