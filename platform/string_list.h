#pragma once
// A list of text lines saved as one file, each line ended by CR LF (the last
// one too), no byte-order mark. The lines are kept as the saved bytes, so a save
// is a single write and a list saved for every folder is encoded only once.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class StringList {
public:
    StringList() = default;
    explicit StringList(const std::vector<std::string>& lines);

    void add(std::string_view line);
    std::size_t count() const { return count_; }
    const std::string& text() const { return text_; }
    void reserve(std::size_t bytes) { text_.reserve(bytes); }

private:
    std::string text_;
    std::size_t count_ = 0;
};

} // namespace platform
