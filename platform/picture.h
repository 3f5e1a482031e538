#pragma once
// A picture held as the bytes of its file (a Windows BMP for the icons); saving
// writes those bytes unchanged.

#include <string>
#include <string_view>
#include <utility>

namespace platform {

class Folder;

class Picture {
public:
    Picture() = default;
    explicit Picture(std::string fileBytes) : bytes_(std::move(fileBytes)) {}

    const std::string& bytes() const { return bytes_; }
    void saveToFile(const std::string& path) const;
    // Saves as `name` inside `folder`; `shownPath` is the path messages give.
    void saveIn(const Folder& folder, std::string_view name, const std::string& shownPath) const;

private:
    std::string bytes_;
};

} // namespace platform
